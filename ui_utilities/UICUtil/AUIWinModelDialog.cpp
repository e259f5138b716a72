#include "ui_utilities/UICUtil/AUIWinModelDialog.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <utility>

namespace UICUtil
{

AUIWinModelDialog::AUIWinModelDialog(UIF::CUIFValueModel* model, const char* withoutModel)
{
    TCSI_ASSERT_TEXT(model != nullptr, withoutModel);
    m_modelRef = model;
    m_modelRef->addObserver(this);
}

AUIWinModelDialog::~AUIWinModelDialog()
{
    detachModel();
}

void AUIWinModelDialog::detachModel()
{
    close();
    if (!m_modelRef)
        return;
    m_modelRef->removeObserver(this);
    m_modelRef = nullptr;
}

void AUIWinModelDialog::open(PegThing* parent)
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

void AUIWinModelDialog::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (UIF::CUIFWidget* content = std::exchange(m_content, nullptr))
        content->postDestroy();
}

void AUIWinModelDialog::modelChanged(UIF::CUIFModel*)
{
    const float listed = m_modelRef->getMaximum();
    if (m_open && listed == 0.0f)
        close();
    else if (!m_open && listed > 0.0f)
        open(getWindowRoot());
}

} // namespace UICUtil
