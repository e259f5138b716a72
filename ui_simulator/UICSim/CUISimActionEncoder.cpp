/*
 * Sends one encoder turn per run as a bus message; the signed id travels as 16 unsigned bits, so a
 * negative one would wrap.
 */
#include "ui_simulator/UICSim/CUISimActionEncoder.h"

#include "runtime/MSBI/CMsgSimEncoderValueChanged.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_simulator/UICSim/UICSimBus.h"

namespace UICSim
{

void CUISimActionEncoder::execute(UIF::CUIFWidget*)
{
    if (MSBI::IMsgBus* bus = findPanelBus("SimEncoderValueChanged"))
        bus->sendMsg(
            new MSBI::CMsgSimEncoderValueChanged(static_cast<uint16_t>(m_encoderId), m_increment));
}

} // namespace UICSim
