/*
 * Sends a key press or release over the panel bus, after updating the key-sense item where the key
 * has one.
 */
#include "ui_simulator/UICSim/CUISimActionKey.h"

#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_simulator/UICSim/UICSimBus.h"

namespace UICSim
{

bool CUISimActionKey::isSensedKey(uint16_t keyCode)
{
    return keyCode == 6 || keyCode == 7 || keyCode == 9 || keyCode == 10;
}

void CUISimActionKey::execute(UIF::CUIFWidget*, int, int)
{
    // Looked up before anything is sent, so that without a bus the key-sense item stays unchanged
    // too.
    MSBI::IMsgBus* bus = findPanelBus(m_pressed ? "SimKeyPressed" : "SimKeyReleased");
    if (bus == nullptr)
        return;
    if (isSensedKey(m_keyCode))
        send("SCKeySenseActive", m_pressed ? 1.0 : 0.0);
    if (m_pressed)
        bus->sendMsg(new MSBI::CMsgSimKeyPressed(m_keyCode));
    else
        bus->sendMsg(new MSBI::CMsgSimKeyReleased(m_keyCode));
}

} // namespace UICSim
