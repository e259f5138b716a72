#include "ui_utilities/UICUtil/IUIWinExceptions.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <utility>

namespace UICUtil
{

IUIWinExceptions::IUIWinExceptions(CUIModelExceptions* model) : m_model(model)
{
    TCSI_ASSERT_TEXT(model != nullptr, "exceptions window without a model");
    m_modelRef = model;
    m_modelRef->addObserver(this);
    m_traceLog = new CUITraceLog();
    m_traceLog->createThings();
}

IUIWinExceptions::~IUIWinExceptions()
{
    close();
    m_modelRef->removeObserver(this);
    m_modelRef = nullptr;
    m_model = nullptr;
    // The log page's widgets may still hold the log until their tree is gone.
    std::exchange(m_traceLog, nullptr)->terminate();
}

void IUIWinExceptions::open(PegThing* parent)
{
    if (m_open || parent == nullptr)
        return;
    CUIAudioOutputDevice::playEvent(SELECT_FUNCTION_BEEP);
    m_open = true;
    m_content = createLayout();
    if (m_content == nullptr)
    {
        m_open = false;
        return;
    }
    // The dialog goes with its content.
    auto* dialog = new UIF::CUIFDialog(m_content);
    dialog->open(parent);
}

void IUIWinExceptions::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (UIF::CUIFWidget* content = std::exchange(m_content, nullptr))
        content->postDestroy();
}

void IUIWinExceptions::modelChanged(UIF::CUIFModel*)
{
    const float entries = m_modelRef->getMaximum();
    if (m_open && entries == 0.0f)
        close();
    else if (!m_open && entries > 0.0f)
        open(getWindowRoot());
}

} // namespace UICUtil
