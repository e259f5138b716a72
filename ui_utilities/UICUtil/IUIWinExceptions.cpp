#include "ui_utilities/UICUtil/IUIWinExceptions.h"

#include "ui_utilities/UICUtil/CUIModelExceptions.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

#include <utility>

namespace UICUtil
{

IUIWinExceptions::IUIWinExceptions(CUIModelExceptions* model)
    : AUIWinModelDialog(model, "exceptions window without a model"), m_model(model)
{
    m_traceLog = new CUITraceLog();
    m_traceLog->createThings();
}

IUIWinExceptions::~IUIWinExceptions()
{
    detachModel();
    m_model = nullptr;
    // The log page's widgets may still hold the log until their tree is gone.
    std::exchange(m_traceLog, nullptr)->terminate();
}

} // namespace UICUtil
