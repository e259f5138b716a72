// The minimum-time manager: turns the windows' minimum times and speed limits into what the
// position controller obeys. It is the windows' CMinTimeCB: every window with subscribers is
// listed, and whenever a window's minimum time or speed limit changes the manager passes the
// smallest limit of its windows (never below 55 rpm) to the controller. A window whose limit is
// below 55 rpm asks for a stop in it: a temporary stop control holds the drive (limit 0 with
// brake) while the shaft is in that window, for the window's minimum time. Before the drive
// starts, the start waits until the longest minimum time of the windows the shaft stands in has
// passed, at most 5000 ms.
//
//     ROOT
//       waitForStart      toWantStart: wait = the start wait --> checkTimeOut
//       checkTimeOut      entry: elapsed = 0; time-out 5000 ms: refuse --> waitForStart;
//                         toCancelStart --> waitForStart
//         checkWait       time-out of the wait: accept --> waitForStart;
//                         toNewWindow(ms): wait = max(wait - elapsed, ms) --> checkWait
//           Count         time-out 10 ms: elapsed += 10 --> Count
//
// Everything runs on the main shaft thread: the windows call it there and so does the
// controller, whose calls are delivered synchronously.
#pragma once

#include "main_shaft/UMS/CWindowCB.h"
#include "platform/oxf/OMReactive.h"
#include "serialisation/TCSI/CObservableLong.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace IOPI
{
class IDigitalOutput;
}

namespace UMS
{

class CMinTimeManager : public OMReactive, public CMinTimeCB
{
public:
    static constexpr unsigned long kMinWindowSpeed = 55;
    static constexpr unsigned long kUnlimited = 2147483647UL;
    static constexpr uint32_t kCheckTimeOutMs = 5000;
    static constexpr uint32_t kCountMs = 10;

    // What the manager asks of the position controller.
    class IController
    {
    public:
        // useBrake true: the drive may brake to reach the speed.
        virtual void setMaxSpeedFromWindowControl(unsigned long speedRpm, bool useBrake) = 0;
        virtual void startAccepted() = 0;
        virtual void startRefused() = 0;

    protected:
        ~IController() = default;
    };

    // Holds the drive in one window with a speed limit below 55 rpm: the drive stops while the
    // shaft is in the window and is released after the window's minimum time.
    //
    //     ROOT   (initial: in the window: hold --> waitMinTime, else release --> waitForWindow)
    //       waitForWindow   toWindowReached: hold --> waitMinTime
    //       waitMinTime     time-out of the minimum time: release --> waitForWindow
    class CTempStopControl : public OMReactive, public CWindowCB
    {
    public:
        CTempStopControl(CManager2Encoder* window, CMinTimeManager* manager, OMThread* thread);
        ~CTempStopControl() override;

        void onWindow(const std::string& name, bool inWindow, long direction,
                      unsigned long windowTimeUs, void* receiverList) override;

        CManager2Encoder* getWindow() const { return m_window; }
        bool isStopping() const { return m_stopping; }

    private:
        void hold();
        void release();

        TCSI::CTraceZone m_traceZone;
        CManager2Encoder* m_window;
        CMinTimeManager* m_manager;
        uint32_t m_minTimeMs;
        bool m_stopping = false;
    };

    // On the main shaft thread (the framework's main thread is a broken invariant); starts its
    // statechart at once.
    explicit CMinTimeManager(OMThread* thread);
    ~CMinTimeManager() override;

    void setPositionController(IController* controller) { m_controller = controller; }
    void setProbeOutput(IOPI::IDigitalOutput* probe) { m_probe = probe; }

    // The controller wants to start; the answer comes as its startAccepted or startRefused.
    void wantStart();
    // The controller no longer wants to start: no answer follows.
    void cancelStart();

    void onWindowTimeChanged(CManager2Encoder* window) override;
    void addWindow(CManager2Encoder* window) override;
    void removeWindow(CManager2Encoder* window) override;

    // The smallest speed limit of the listed windows (never below 55) and its use-brake flag.
    std::pair<unsigned long, bool> computeWindowSpeedLimit();
    // Passes the limit to the controller: 0 with brake while a temporary stop holds the shaft.
    void updateSpeedLimit();
    // The longest minimum time of the listed windows the shaft is in, in whole ms rounded up.
    long computeStartWait() const;

    size_t getWindowCount() const { return m_windows.size(); }
    size_t getTempStopCount() const { return m_tempStops.size(); }
    long getWait() const { return m_wait; }
    long getLongestCalculationUs() const { return m_longestCalculation; }
    // The limit last passed to the controller; any thread may read it.
    int32_t getSpeedLimitRpm() const { return m_speedLimit.getValue(); }

private:
    void buildStates();
    CTempStopControl* findTempStop(CManager2Encoder* window);

    TCSI::CTraceZone m_traceZone;
    std::vector<CManager2Encoder*> m_windows;
    std::vector<std::unique_ptr<CTempStopControl>> m_tempStops;
    long m_wait = 0;
    long m_elapsed = 0;
    long m_longestCalculation = 0;
    IController* m_controller = nullptr;
    IOPI::IDigitalOutput* m_probe = nullptr;
    TCSI::CObservableLong m_calcTime;
    TCSI::CObservableLong m_speedLimit;
};

} // namespace UMS
