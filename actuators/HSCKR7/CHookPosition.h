// The hook position observer: works out the hook's swivel angle, 0 to 180 whole degrees, from two
// sources. The sensor "diHookPosition" only tells the sector (code 2 up to 40 degrees, 0 up to
// 133, 1 up to 177, 3 above); inside a sector the angle follows the main shaft, 2.5 degrees a
// position unit, from the absolute shaft position at which the sector was entered. The active
// state keeps the sector and the direction it was entered from; the absolute position counts
// whole revolutions through the windows "HSC_Up" and "HSC_Down".
//
//     ROOT
//       Disable  (code 0)      toEnable: input 3 --> Pos13, 1 --> Pos1, 0 --> Pos0, 2 --> Pos02
//       Enable                 entry: 10 ms sampling timer, windows; exit: both stopped,
//                              revolutions forgotten; toDisable --> Disable
//         under0   (-1)        toTimer: input 2 --> Pos02
//         Pos02    (2)         toTimer: input 0 --> Pos0 (Pos20), input 1 --> under0
//         Pos0                 toTimer: input 1 --> Pos01, input 2 --> Pos02
//           Pos20  (20)        entered growing
//           Pos10  (10)        entered falling
//         Pos1                 toTimer: input 3 --> Pos13, input 0 --> Pos10
//           Pos01  (1)         entered growing
//           Pos31  (31)        entered falling
//         Pos13    (13)        toTimer: input 1 --> Pos31, input 2 --> over180
//         over180  (181)       toTimer: input 3 --> Pos13
//
// Every guard that matches captures the absolute shaft position as the reference of the state
// it leads to. toDisable, toEnable and toTimer are dispatched at once on the calling thread.
// CMsgHSCGetHookPosition switches the observation (State 1 on, -1 off) or asks for a report
// (CMsgHSCHookPosition, also shown as the observable "Position (deg)").
//
// Everything runs on the hook swivel control manager's thread ("HSC"): the object is built
// there, so its receivers and timer belong to it. No lock of its own.
#pragma once

#include "actuators/HSCI/CMsgHSCGetHookPosition.h"
#include "actuators/HSCI/CMsgHSCHookPosition.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/TCSI/CObservableLong.h"

#include <cstdint>

namespace IOPI
{
class IDigitalInput;
class IMachinePosition;
} // namespace IOPI

namespace HSCKR7
{

// The statechart's events: raised and taken at once on the observer's thread.
struct toDisable : OMEventOf<31000>
{
};
struct toEnable : OMEventOf<31001>
{
};
struct toTimer : OMEventOf<31002>
{
};

class CHookPosition
    : public OMReactive,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public HSCI::CMsgHSCGetHookPosition::CMsgHSCGetHookPositionReceiver,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    static constexpr const char* HOOK_INPUT_NAME = "diHookPosition";
    static constexpr const char* POSITION_NAME = "IO_MachinePosition";
    static constexpr const char* UP_WINDOW = "HSC_Up";
    static constexpr const char* DOWN_WINDOW = "HSC_Down";
    static constexpr uint32_t TIMER_PERIOD_MS = 10;
    // Window notifications after a switch-on that are not counted: the two windows' states
    // told at subscription.
    static constexpr uint32_t SKIPPED_WINDOWS = 2;
    // Shaft position units (2.5 degrees each) per revolution, and the sectors' bounds in units
    // of the angle: the 0 sector begins at 40 degrees (16), the 1 sector at 132.5 (53), the 3
    // sector at 175 (70); Pos02 reaches down 40 degrees, Pos31 2 units beyond its start.
    static constexpr int32_t UNITS_PER_REVOLUTION = 144;
    static constexpr int32_t SECTOR0_OFFSET = 16;
    static constexpr int32_t SECTOR1_OFFSET = 53;
    static constexpr int32_t SPAN_BELOW_SECTOR0 = 16;
    static constexpr int32_t SECTOR3_OFFSET = 70;
    static constexpr int32_t POS31_TOLERANCE = 2;
    // A revolution is counted entering "HSC_Up" below this position, or "HSC_Down" above the
    // revolution less it.
    static constexpr int32_t COUNT_MARGIN = 20;

    // The state codes.
    enum EStateCode : int32_t
    {
        eUnder0 = -1,
        eDisable = 0,
        ePos01 = 1,
        ePos02 = 2,
        ePos10 = 10,
        ePos13 = 13,
        ePos20 = 20,
        ePos31 = 31,
        eOver180 = 181
    };

    // Built on thread (not started); a null thread is a broken invariant.
    explicit CHookPosition(OMThread* thread);
    ~CHookPosition() override;

    // Finds, opens and activates the machine position and the hook input. False (with an
    // error trace naming it) without the machine position or when it cannot be activated; a
    // missing hook input keeps the observation switched off.
    bool resolveRelations();
    // Starts the behaviour (Disable); the token is released on return.
    void initialize(SYMI::CStepTokenPtr token);
    void start() {}

    using HSCI::CMsgHSCGetHookPosition::CMsgHSCGetHookPositionReceiver::receive;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const HSCI::CMsgHSCGetHookPosition& message) override;
    void receive(const MSGI::CMsgTimer& message) override;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;

    // The guard of every transition: the hook input reads code; then the reference is the
    // absolute shaft position.
    bool hookInputIs(int32_t code);
    // The angle of the active state at the shaft's position now.
    int32_t computeAngle();
    // The angle of a state code at the distance from its reference, in shaft units; the hook
    // input's code counts in Disable only (-1: none could be read).
    static int32_t angleOf(int32_t stateCode, int64_t distance, int32_t hookCode);

    int32_t getStateCode() const { return m_stateCode; }
    int32_t getRevolutionCount() const { return m_revolutionCount; }
    int64_t getReferencePosition() const { return m_referencePosition; }

private:
    void buildStates();
    // The absolute shaft position: revolutions x 144 + the position within the revolution.
    int64_t absolutePosition();
    int32_t shaftPosition();
    // Takes a triggered event at once.
    void raise(OMEvent& event);

    OMThread* m_thread;
    int64_t m_referencePosition = 0;
    TCSI::CObservableLong m_position;
    int32_t m_revolutionCount = 0;
    int32_t m_stateCode = eDisable;
    uint32_t m_windowCount = 0;
    IOPI::IDigitalInput* m_hookInput = nullptr;
    IOPI::IMachinePosition* m_machinePosition = nullptr;
    HSCI::CMsgHSCHookPosition::CMsgHSCHookPositionSender m_reports;
    toDisable m_toDisable;
    toEnable m_toEnable;
    toTimer m_toTimer;
};

} // namespace HSCKR7
