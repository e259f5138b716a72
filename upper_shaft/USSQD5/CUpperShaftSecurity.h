// The upper shaft security: decides when the safety circuit of the main motor is armed. A key or
// foot-control activation input starts the circuit's clock (CTriggerMonoFlop); once the motor's
// stop control answers, the security says Active (USSI::CMsgUSSState) and stays active while the
// main drive asks for it (USSI::CMsgUSSSet), for TimeOutUSS without a request, and for
// WaitRetriggerMs after the last request ended. A fatal error of the system ends it for the run.
//
//     ROOT
//       inaktiv (default)      toKeySense: startTrigger --> waitCTL
//                              toThreadFailed --> threadFailed
//       waitCTL                TimeWaitCtlMs: motor stop control above 0: Active true
//                              --> triggerState, else stopTrigger --> inaktiv
//                              toThreadFailed: stopTrigger --> threadFailed
//       triggerState           toMotorCtrlOff: Active false, stopTrigger --> inaktiv
//                              toThreadFailed: Active false, stopTrigger --> threadFailed
//         activate (default)   TimeOutUSS: Active false, stopTrigger --> inaktiv
//                              toKeySense --> activate (the time starts again)
//                              toActivateMsg --> hold
//         hold                 toDeactivateMsg --> waitRetrigger
//         waitRetrigger        WaitRetriggerMs: stopTrigger, Active false --> inaktiv
//                              toKeySense --> activate, toActivateMsg --> hold
//       threadFailed           takes nothing
//
// Events are raised by the triggered operations of their names and taken at once. Everything
// runs on the manager's thread ("USS"): the input pollers, the CMsgUSSSet receiver, the monoflop
// and its retrigger timer, and the manager's phases. The object is the configuration record
// "USS_CUpperShaftSecurity".
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <cstdint>
#include <memory>

namespace USSQD5
{

class CInputPollerContext;

struct toActivateMsg_CUpperShaftSecurity_Event : OMEventOf<31000>
{
};
struct toDeactivateMsg_CUpperShaftSecurity_Event : OMEventOf<31001>
{
};
struct toKeyRelease_CUpperShaftSecurity_Event : OMEventOf<31002>
{
};
struct toKeySense_CUpperShaftSecurity_Event : OMEventOf<31003>
{
};
struct toMotorCtrlOff_CUpperShaftSecurity_Event : OMEventOf<31004>
{
};
struct toMotorCtrlOn_CUpperShaftSecurity_Event : OMEventOf<31005>
{
};
struct toThreadFailed_CUpperShaftSecurity_Event : OMEventOf<31007>
{
};

class CUpperShaftSecurity : public TCSI::CObservableReactive,
                            public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                            public USSI::CMsgUSSState::CMsgUSSStateSender,
                            public SERI::IComplexType
{
public:
    class CTriggerMonoFlop;

    static constexpr const char* className = "USS_CUpperShaftSecurity";
    static constexpr const char* KEY_INPUT = "diScActivationKey";
    static constexpr const char* FOOT_CONTROL_INPUT = "diScActivationFootControl";
    static constexpr const char* MAIN_MOTOR_INPUT = "diScActivationMainMotor";

    // Bound to thread, the manager's; a null thread is a broken invariant.
    explicit CUpperShaftSecurity(OMThread* thread);
    ~CUpperShaftSecurity() override;

    void shutdown();
    // Loads the record; without a stored one the defaults stand.
    void readConfiguration();
    // Makes the three input contexts and the monoflop, which finds its outputs.
    void resolveRelations();
    // Initialises the contexts and the monoflop and starts the statechart; a refusal of any
    // fails the token, whose last copy completes the phase.
    void initialize(SYMI::CStepTokenPtr token);
    // Stops the monoflop's watchdog; the token completes once its parasites have stopped.
    void prepareTerminate(SYMI::CStepTokenPtr token);
    void onFatalError() { threadFailed(); }

    // The triggered operations: each event is taken at once on the calling (own) thread.
    void activateMsg();
    void deactivateMsg();
    void keyRelease();
    void keySense();
    void motorCtrlOff();
    void motorCtrlOn();
    void threadFailed();

    using USSI::CMsgUSSSet::CMsgUSSSetReceiver::receive;
    void receive(const USSI::CMsgUSSSet& message) override;
    // A report of one of the three contexts; any other is a broken invariant.
    void inputChanged(const CInputPollerContext* context, int32_t value);

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    uint32_t getPollingRate() const { return m_pollingRate; }
    int32_t getTimeOutUSS() const { return m_timeOutUSS; }
    uint32_t getTimeWaitCtlMs() const { return m_timeWaitCtlMs; }
    int32_t getWaitRetriggerMs() const { return m_waitRetriggerMs; }
    uint32_t getTimeOutMonoFlopMs() const { return m_timeOutMonoFlopMs; }
    void setTimes(int32_t timeOutUSS, uint32_t timeWaitCtlMs, int32_t waitRetriggerMs,
                  uint32_t timeOutMonoFlopMs);
    CTriggerMonoFlop* getMonoFlop() const { return m_monoFlop.get(); }

private:
    void buildStates();
    void sendActive(bool active);
    void stopTrigger();
    // A configured time as the length of a state's timeout; a negative one counts as 0.
    static uint32_t lengthOf(int32_t ms) { return ms < 0 ? 0U : static_cast<uint32_t>(ms); }

    uint32_t m_pollingRate = 40;
    int32_t m_timeOutUSS = 2000;
    uint32_t m_timeWaitCtlMs = 80;
    int32_t m_waitRetriggerMs = 500;
    uint32_t m_timeOutMonoFlopMs = 20;
    uint16_t m_objectId = 1;
    std::unique_ptr<CInputPollerContext> m_keyContext;
    std::unique_ptr<CInputPollerContext> m_footControlContext;
    std::unique_ptr<CInputPollerContext> m_mainMotorContext;
    std::unique_ptr<CTriggerMonoFlop> m_monoFlop;
};

} // namespace USSQD5
