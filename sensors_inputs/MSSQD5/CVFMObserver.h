// A key observer: hears one button through a pair of virtual functions of the key code map
// ("on" when pressed, "off" when released) from its own key code handler, and tells the foot
// control. The "on" goes on only while the upper shaft security reports itself active; until
// then it is held and goes on when the security becomes active, unless the button was released
// first. The "off" goes on at once.
//
//     ROOT
//       idle (default)   toButtonPressed: security active -> "on", stay; else -> waitUss
//                        toButtonReleased: "off", -> idle (left and re-entered)
//       waitUss          toUSSActivated: security active -> "on", -> idle
//                        toButtonReleased: "off", -> idle
//
// Made on the foot control's thread with its handler; everything runs there.
#pragma once

#include "machine_control/VFM/IStateObserver.h"
#include "platform/oxf/OMReactive.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <cstdint>
#include <memory>

namespace VFM
{
class CKeyCodeHandler;
}

namespace MSSQD5
{

struct toButtonPressed_CVFMObserver_Event : OMEventOf<31000>
{
};
struct toButtonReleased_CVFMObserver_Event : OMEventOf<31001>
{
};
struct toUSSActivated_CVFMObserver_Event : OMEventOf<31002>
{
};

class CManualSpeedSensor::CVFMObserver : public OMReactive,
                                         public USSI::CMsgUSSState::CMsgUSSStateReceiver,
                                         public VFM::IStateObserver
{
public:
    CVFMObserver(int32_t onCode, int32_t offCode, IManualSpeedSensorInputs& owner,
                 OMThread* thread);
    ~CVFMObserver() override;

    // Starts the key code handler and, when it runs, registers as its state observer for the
    // pair; then starts the own statechart. Either start has no effect when it already runs.
    // After an unregistration the handler is made anew, so the button works again.
    void registerObserver();
    void unregisterObserver();

    void onStateOn(int code) override;
    void onStateOff(int code) override;

    void toButtonPressed();
    void toButtonReleased();
    void toUSSActivated();

    using USSI::CMsgUSSState::CMsgUSSStateReceiver::receive;
    void receive(const USSI::CMsgUSSState& message) override;

    // Tells the owner "on" when the security's last state is active; whether it did.
    bool forwardOnIfSecurityActive();
    void forwardOff();

    VFM::CKeyCodeHandler& getKeyCodeHandler() { return *m_handler; }
    int32_t getOnCode() const { return m_onCode; }
    int32_t getOffCode() const { return m_offCode; }

private:
    void buildStates();

    int32_t m_onCode;
    int32_t m_offCode;
    std::unique_ptr<VFM::CKeyCodeHandler> m_handler;
    bool m_unregistered = false;
    IManualSpeedSensorInputs& m_owner;
};

} // namespace MSSQD5
