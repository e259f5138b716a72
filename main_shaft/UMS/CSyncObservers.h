// The companions of the window encoder manager that tie the windows to the shaft's absolute
// position and publish it.
//
// The sync observer lets the manager decide every active window from the position the machine
// position point reports on synchronisation, or, where the machine has a "diSyncState" input,
// from the position at the first 20 ms poll that reads the input set. The sync-lost observer
// turns the point's loss-of-synchronisation report into the machine error "Sync Error". Both
// take their events and timers on the main shaft thread, the manager's own, so synchronize and
// throwSyncError never race the windows. Make them on that thread: their timers belong to it.
//
// The position propagation publishes the shaft angle and the two bits of the absolute-position
// input every 100 ms while the drive stands, on the main shaft thread too.
#pragma once

#include "io/IOPI/IInterruptCB.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "serialisation/TCSI/CObservableFloat.h"

#include <cstdint>

namespace IOPI
{
class IDigitalInput;
}

namespace UMS
{

class CWindowEncoderManager;

class CSyncObserver : public OMReactive,
                      public IOPI::IInterruptCB,
                      public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr unsigned kPollMs = 20;
    static constexpr const char* kSyncInputName = "diSyncState";

    // lost: a sync-lost observer (its events report the loss) instead of a sync observer. A
    // sync observer binds "diSyncState" when the machine has it and polls it every 20 ms.
    CSyncObserver(CWindowEncoderManager* manager, bool lost);
    ~CSyncObserver() override;

    // The point's report (any thread): queues the position and direction (level > 0 forward).
    void onInterruptData(int32_t position, int level) override;
    // A report without data: the manager's position and direction input.
    void onInterrupt() override;
    bool isSynchronized() const { return m_synchronized; }

    // The poll of the sync input, on the main shaft thread.
    void receive(const MSGI::CMsgTimer& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

protected:
    bool takeEvent(OMEvent& event) override;

private:
    CWindowEncoderManager* m_manager;
    bool m_lost;
    bool m_synchronized = false;
    IOPI::IDigitalInput* m_input = nullptr;
};

// The sync observer's twin that reports a loss of synchronisation.
class CSyncLostObserver : public CSyncObserver
{
public:
    explicit CSyncLostObserver(CWindowEncoderManager* manager) : CSyncObserver(manager, true) {}
};

// Publishes the shaft position in degrees (SRC_PPRINT_POSITION) and the two bits of
// "eDI_AbsoluteMachinePosition" (SRC_PPRINT_1, SRC_PPRINT_2) when they change, every 100 ms
// while the drive stands: a drive state 1 stops the timer, any other state starts it. The last
// drive state decides at construction, so a standing machine publishes from boot on.
class CPropagatePosParam : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                           public MSGI::CMsgTimer::CMsgTimerReceiver,
                           public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver
{
public:
    static constexpr unsigned kPeriodMs = 100;

    // Binds the absolute-position input and publishes once, whatever the last values.
    explicit CPropagatePosParam(CWindowEncoderManager* manager);
    ~CPropagatePosParam() override;

    void propagate();
    bool isPublishing() const { return isTimerRunning(); }
    float getAngle() const { return m_angle; }

    void receive(const MSGI::CMsgTimer& message) override;
    void receive(const UMSI::CMsgUMSDriveState& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

private:
    void onDriveState(int32_t state);

    CWindowEncoderManager* m_manager;
    IOPI::IDigitalInput* m_input = nullptr;
    bool m_firstRun = true;
    float m_angle = 0.0F;
    TCSI::CObservableFloat m_observable;
    bool m_lastA = false;
    bool m_lastB = false;
    unsigned long m_lastPosition = 0;
};

} // namespace UMS
