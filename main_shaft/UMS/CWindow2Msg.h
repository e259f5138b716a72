// The windows' bridge to the rest of the machine: takes window registrations, speed limits and
// minimum times as messages, and sends every window entered or left as
// CMsgUMSPositionWindowReached through the window's receiver list. A window name the table lacks
// is refused with an error trace naming it (any script can send one). Made on the main shaft
// thread, whose messages it receives.
#pragma once

#include "main_shaft/UMS/CWindowCB.h"
#include "main_shaft/UMSI/CMsgUMSPositionRegisterWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMinWindowTime.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"

#include <cstdint>

namespace UMS
{

class CWindow2Msg
    : public CWindowCB,
      public UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver,
      public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver,
      public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender
{
public:
    void receive(const UMSI::CMsgUMSPositionRegisterWindow& message) override;
    void receive(const UMSI::CMsgUMSPositionSetMaxSpeed& message) override;
    void receive(const UMSI::CMsgUMSPositionSetMinWindowTime& message) override;

    void onWindow(const std::string& name, bool inWindow, long direction,
                  unsigned long windowTimeUs, void* receiverList) override;

    uint32_t getRefusedNames() const { return m_refused; }

private:
    bool known(const std::string& name);
    uint32_t m_refused = 0;
};

} // namespace UMS
