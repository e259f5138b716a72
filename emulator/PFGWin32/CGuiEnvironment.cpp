/*
 * Turns item messages into controls and thread messages. An output announcement subscribes the
 * item id, makes its control and posts the window creation; an input announcement for the same id
 * then unlocks that control's edit box and button. Value changes go to the control, which posts
 * them on.
 */
#include "emulator/PFGWin32/CGuiEnvironment.h"

#include "emulator/PFGWin32/COperatingItemControl.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PFGWin32
{

void CGuiEnvironment::receive(const PFEI::CMsgPFEItemInitialized& message)
{
    if (message.isOutput())
    {
        subscribe(message.getItemId(), true);
        COperatingItemControl* control = COperatingItemControl::createControl(
            message.getItemId(), message.getItemType(), message.getDescription(),
            message.getValue(), message.getFactor(), message.getRangeMin(), message.getRangeMax(),
            message.getUnit());
        TCSI_ASSERT(control != nullptr);
        // Set before the post: once its windows exist the control asserts an environment when it
        // shows or sends a value.
        control->setEnvironment(this);
        PostThreadMessage(m_itemThreadId, COperatingItemControl::WM_CREATE_WINDOWS,
                          reinterpret_cast<WPARAM>(control), 0);
        return;
    }
    // The emulator announces an item's output before its input.
    COperatingItemControl* control = COperatingItemControl::findControl(message.getItemId());
    PostThreadMessage(m_itemThreadId, COperatingItemControl::WM_MAKE_SETTABLE,
                      reinterpret_cast<WPARAM>(control), 0);
}

void CGuiEnvironment::receive(const PFEI::CMsgPFEItemValueChanged& message)
{
    COperatingItemControl::findControl(message.getItemId())->displayValue(message.getValue());
}

} // namespace PFGWin32
