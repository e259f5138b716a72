/*
 * Passes the model to the dialog base, which does the opening and closing, and keeps a typed
 * pointer for getModel.
 */
#include "ui_utilities/UICUtil/IUIWinViolatedConditions.h"

#include "ui_utilities/UICUtil/CUIModelViolatedConditions.h"

namespace UICUtil
{

IUIWinViolatedConditions::IUIWinViolatedConditions(CUIModelViolatedConditions* model)
    : AUIWinModelDialog(model, "violated-conditions window without a model"), m_model(model)
{
}

IUIWinViolatedConditions::~IUIWinViolatedConditions()
{
    detachModel();
    m_model = nullptr;
}

} // namespace UICUtil
