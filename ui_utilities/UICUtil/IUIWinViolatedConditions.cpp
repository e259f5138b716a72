#include "ui_utilities/UICUtil/IUIWinViolatedConditions.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/CUIModelViolatedConditions.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <utility>

namespace UICUtil
{

IUIWinViolatedConditions::IUIWinViolatedConditions(CUIModelViolatedConditions* model)
    : m_model(model)
{
    TCSI_ASSERT_TEXT(model != nullptr, "violated-conditions window without a model");
    m_modelRef = model;
    m_modelRef->addObserver(this);
}

IUIWinViolatedConditions::~IUIWinViolatedConditions()
{
    close();
    m_modelRef->removeObserver(this);
    m_modelRef = nullptr;
    m_model = nullptr;
}

void IUIWinViolatedConditions::open(PegThing* parent)
{
    if (m_open || parent == nullptr)
        return;
    CUIAudioOutputDevice::playEvent(SELECT_FUNCTION_BEEP);
    m_open = true;
    m_root = createLayout();
    if (m_root == nullptr)
    {
        m_open = false;
        return;
    }
    // The dialog goes with its content.
    auto* dialog = new UIF::CUIFDialog(m_root);
    dialog->open(parent);
}

void IUIWinViolatedConditions::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (UIF::CUIFWidget* root = std::exchange(m_root, nullptr))
        root->postDestroy();
}

void IUIWinViolatedConditions::modelChanged(UIF::CUIFModel*)
{
    const float conditions = m_modelRef->getMaximum();
    if (m_open && conditions == 0.0f)
        close();
    else if (!m_open && conditions > 0.0f)
        open(getWindowRoot());
}

} // namespace UICUtil
