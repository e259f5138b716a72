// A key of the machine panel: pressing or releasing it sends the simulated key's bus message,
// which the key input control turns into a key-state change as for a real key. The panel puts
// one instance with pressed true in a key widget's press list and one with pressed false in its
// release list; the pointer position is not looked at.
//
// The keys 6, 7, 9 and 10 are sensed by the stitch-regulator's key-sense line as well: for them
// the emulator item "SCKeySenseActive" goes to 1.0 before the press and back to 0.0 before the
// release. Without a message bus the key sends nothing and traces an error. Window thread.
#pragma once

#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "ui_framework/UIF/IUIFActionCB.h"

#include <cstdint>

namespace UICSim
{

class CUISimActionKey : public UIF::IUIFActionPosCB,
                        public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender
{
public:
    CUISimActionKey(uint16_t keyCode, bool pressed) : m_keyCode(keyCode), m_pressed(pressed) {}

    void execute(UIF::CUIFWidget* source, int x, int y) override;

    uint16_t getKeyCode() const { return m_keyCode; }
    // The keys the key-sense line senses (6, 7, 9, 10).
    static bool isSensedKey(uint16_t keyCode);
    bool isPressed() const { return m_pressed; }

private:
    uint16_t m_keyCode;
    bool m_pressed;
};

} // namespace UICSim
