// The position controller: turns requests to move the main shaft to a named position window
// (UMSI::CMsgUMSMoveToWindow) into speed settings of the drive and answers each request with
// UMSI::CMsgUMSResult. It watches the target window, counts whole turns, limits the speed near
// the target by a speed-per-distance table, asks for the start permission (start lock, the
// immediately-before-start handshake, then the minimum-time manager), keeps the upper shaft
// security armed while the shaft turns, reports the drive state and runs an exception move when
// a machine error is raised.
//
//     ROOT
//       waitForCommand                  new request accepted: handshake --> waitForImmediately...
//       waitForImmediatelyBeforeStart   toConfirmStart: wantStart --> waitForMinTimeMgr
//       waitForMinTimeMgr               toStartAccept: apply speed, 1/0 --> waitForWindowReached
//                                       toStartRefuse: -1/4 --> waitForCommand
//       moving                          time-out with a target window: stop --> waitForCommand
//         waitForWindowReached          drive state 1 while in it; window reached: 0 --> wait...
//                                       toExceptionStart --> exception
//         exception                     toExceptionStop: -1/6 --> waitForCommand
//
// Everything runs on the main shaft thread: the message receivers, the statechart (its events
// are triggered synchronously), the window callbacks and the minimum-time manager's calls.
#pragma once

#include "main_shaft/UMS/CMinTimeManager.h"
#include "main_shaft/UMS/CPositionControllerEvents.h"
#include "main_shaft/UMS/CWindowCB.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace UMS
{

class CBlockingController;
class CDisableStartManager;
class CDrive;
class CExceptionConsumer;
class CImmediatelyBeforeStartControl;

class CPositionController : public OMReactive,
                            public UMSI::CMsgUMSResult::CMsgUMSResultSender,
                            public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                            public CWindowCB,
                            public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender,
                            public SERI::IComplexType,
                            public MSGI::CMsgTimer::CMsgTimerReceiver,
                            public CMinTimeManager::IController
{
public:
    static constexpr const char* CLASS_NAME = "UMS_CPositionController";
    static constexpr const char* PARAMETER_SET = "UMS";
    static constexpr const char* STOP_NAME = "STOP";
    static constexpr long kNoLimit = 2147483647L;

    // Result reasons.
    enum EReason : int32_t
    {
        eReasonNone = 0,
        eReasonReplaced = 3,
        eReasonRefused = 4,
        eReasonSecurity = 5,
        eReasonSoftStop = 5,
        eReasonStopped = 6
    };

    // One move request.
    struct MoveCommand
    {
        long direction = 0;
        long id = 0;
        long rampMode = 0;
        unsigned long speed = 0;
        long rotationsLeft = 0;
        bool softStop = false;
        std::string windowName;
    };

    // The highest speed per remaining distance: entry i is the highest speed at which the
    // shaft still stops within i encoder increments.
    class CSpeedDistanceManager : public SERI::IComplexType
    {
    public:
        static constexpr const char* CLASS_NAME = "UMS_CSpeedDistanceManager";
        unsigned long maxSpeedForDistance(unsigned long distance) const;
        const std::vector<uint32_t>& getTable() const { return m_maxSpeed; }

        const char* getName() const override { return CLASS_NAME; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return 0; }
        void setObjectId(uint16_t) override {}
        int32_t getVersion() const override { return 1; }

    private:
        std::vector<uint32_t> m_maxSpeed;
    };

    // Keeps the upper shaft security armed while the shaft turns.
    class CUSSControl : public USSI::CMsgUSSSet::CMsgUSSSetSender
    {
    public:
        // Arms the security when it reports active (true); otherwise releases it (false).
        bool set(bool softStop);
        void releaseUnlessHeld();
        bool isArmed() const { return m_armed; }
        bool isHeld() const { return m_hold; }

    private:
        bool m_armed = false;
        bool m_hold = false;
    };

    // Made on the main shaft thread.
    explicit CPositionController(OMThread* thread);
    ~CPositionController() override;

    // The framework's main thread is a broken invariant.
    bool startBehavior() override;
    // Makes the exception consumer (a missing "USC_NeedleStopTop" fails the step) and the USS
    // control, and starts the blocking controller.
    virtual void doInitialize(SYMI::CStepTokenPtr token);
    // Loads "UMS_CPositionController" and the parameter set "UMS"; true when both loaded.
    bool readConfiguration();
    void setDrive(CDrive* drive) { m_drive = drive; }
    void setMinTimeManager(CMinTimeManager* manager) { m_minTimeManager = manager; }
    // A fatal system error stops a running move.
    void onFatalError();

    // The minimum-time manager.
    void setMaxSpeedFromWindowControl(unsigned long speedRpm, bool useBrake) override;
    void startAccepted() override;
    void startRefused() override;

    using UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;
    void receive(const UMSI::CMsgUMSMoveToWindow& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    // The move time-out.
    void receive(const MSGI::CMsgTimer& message) override;
    void onWindow(const std::string& name, bool inWindow, long direction,
                  unsigned long windowTimeUs, void* receiverList) override;

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }

    // Introspection.
    const MoveCommand& getCurrentCommand() const { return m_current; }
    unsigned long getExceptionSpeed() const { return m_exceptionSpeed; }
    uint32_t getTimeoutMs() const { return m_timeoutMs; }
    uint32_t getMinTimeAcc() const { return m_minTimeAcc; }
    long getWindowControlLimit() const { return m_windowControlLimit; }
    CSpeedDistanceManager& getSpeedDistanceManager() { return *m_speedDistance; }
    CBlockingController* getBlockingController() { return m_blocking.get(); }
    CDisableStartManager* getDisableStartManager() { return m_disableStart.get(); }
    CExceptionConsumer* getExceptionConsumer() { return m_exceptionConsumer.get(); }
    CUSSControl* getUSSControl() { return m_ussControl.get(); }
    PARI::CPublicParamSetPacker* getParameterSet() { return m_parameterSet.get(); }
    // TAV_SPEED_LIMIT as last published; no limit when none was.
    static long getSpeedLimit();

private:
    void buildStates();
    void trigger(OMEvent* event) { triggerEvent(event); }
    void queueAnswer(OMEvent* event);
    void sendResult(int32_t state, int32_t reason);
    void applySpeed();
    bool prepareCommand();
    long computeDirection();
    bool acceptCommand();
    bool canStopInWindow();
    void finishMove();
    void stopMove();
    void refuseStart();
    void abortCurrent();
    bool replaceWhileMoving();
    bool replaceWhileStarting();
    void startExceptionMove();
    void unregisterTarget();
    bool exceptionActive() const;
    long limitForTarget(long speed) const;
    void setDriveSpeed(long signedSpeed, long rampMode);
    void setCommandedSpeed(long speed);
    void releaseUss();

    TCSI::CTraceZone m_traceZone;
    MoveCommand m_current;
    MoveCommand m_newest;
    long m_sign = 1;
    long m_currentSpeed = 0;
    uint32_t m_exceptionSpeed = 100;
    long m_windowControlLimit = kNoLimit;
    uint32_t m_minTimeAcc = 20;
    uint32_t m_timeoutMs = 2000;
    CManager2Encoder* m_target = nullptr;

    CDrive* m_drive = nullptr;
    CMinTimeManager* m_minTimeManager = nullptr;
    std::unique_ptr<CBlockingController> m_blocking;
    std::unique_ptr<CDisableStartManager> m_disableStart;
    std::unique_ptr<CImmediatelyBeforeStartControl> m_beforeStart;
    std::unique_ptr<CSpeedDistanceManager> m_speedDistance;
    std::unique_ptr<CExceptionConsumer> m_exceptionConsumer;
    std::unique_ptr<CUSSControl> m_ussControl;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
};

} // namespace UMS
