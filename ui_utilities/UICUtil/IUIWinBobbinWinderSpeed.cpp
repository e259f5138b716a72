/*
 * Ties a dialog to the on state of the winder model. A notification reaches modelChanged, which
 * closes an open window and, if the winder is on, opens a fresh layout on the window root. open
 * and close keep m_open and m_content in step, so a repeated call of either does nothing.
 */
#include "ui_utilities/UICUtil/IUIWinBobbinWinderSpeed.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <utility>

namespace UICUtil
{

IUIWinBobbinWinderSpeed::IUIWinBobbinWinderSpeed(CUIModelBobbinWinderSpeed* model) : m_model(model)
{
    TCSI_ASSERT(model != nullptr);
    // This reference keeps the model alive for the window; the destructor gives it back after it
    // has stopped observing.
    static_cast<UIF::CUIFValueModel*>(m_model)->addRef();
    static_cast<UIF::CUIFValueModel*>(m_model)->addObserver(this);
}

IUIWinBobbinWinderSpeed::~IUIWinBobbinWinderSpeed()
{
    close();
    static_cast<UIF::CUIFValueModel*>(m_model)->removeObserver(this);
    static_cast<UIF::CUIFValueModel*>(m_model)->release();
}

void IUIWinBobbinWinderSpeed::close()
{
    if (!m_open)
        return;
    // State is cleared before the tree is told to go, so a nested close returns at once.
    m_open = false;
    if (UIF::CUIFWidget* content = std::exchange(m_content, nullptr))
        content->postDestroy();
}

UICI::CUIParamAdapter* IUIWinBobbinWinderSpeed::getParameter(int id)
{
    UICI::CUIParameters* parameters = m_model->getParameters();
    return parameters != nullptr ? parameters->getParamAdapter(id)
                                 : UICI::IUIWinAdapter::getParameter(id);
}

void IUIWinBobbinWinderSpeed::open(PegThing* parent)
{
    if (m_open || parent == nullptr)
        return;
    CUIAudioOutputDevice::playEvent(0);
    m_open = true;
    m_content = createLayout();
    // Without a layout the window counts as closed again, so the next notification can retry.
    if (m_content == nullptr)
    {
        m_open = false;
        return;
    }
    // The dialog goes with its content.
    auto* dialog = new UIF::CUIFDialog(m_content);
    dialog->open(parent);
}

void IUIWinBobbinWinderSpeed::modelChanged(UIF::CUIFModel*)
{
    const bool on = m_model->isWinderOn();
    if (m_open)
        close();
    if (on)
        open(getWindowRoot());
}

} // namespace UICUtil
