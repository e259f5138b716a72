// The clock generator: splits every revolution of the main shaft into the two phases of a
// stitch. It follows one position window of the main shaft, the relative-coordinates trigger
// window (configuration "TriggerPointForRelativeCoordsProcessing", "NPX_Enable" by default):
// when the shaft, turning forwards, enters the window the relative phase begins (the
// distributor takes the next stitch and moves the needle); when it leaves the window the
// absolute phase begins (the distributor sends that stitch's feeds). When the length
// measurement asks for it, the relative phase waits for a measured length, at most 30 ms.
//
//     ROOT
//     ├── working (default)                 entry: distributor checkTieUpStitchesRequest
//     │   ├── absoluteCoordsActive (default) entry: test pin 2 high
//     │   │     31001 [no wait] ──> relativeCoordsActive (notify relative)
//     │   │     31001 [wait]    ──> EnterRelativeCoordsWindowAndWaitingForLmsValue
//     │   │     3219            ──> LmsValueReceivedAndWaiting
//     │   ├── relativeCoordsActive           entry: test pin 2 high; exit: notify absolute
//     │   │     31000 ──> absoluteCoordsActive
//     │   ├── LmsValueReceivedAndWaiting
//     │   │     31001 ──> relativeCoordsActive (notify relative)
//     │   └── EnterRelativeCoordsWindowAndWaitingForLmsValue   timeout 1: 30 ms
//     │         3219 or timeout 1 ──> relativeCoordsActive (notify relative)
//     │   31002 ──> silent (tie-up observers off)
//     └── silent
//           31003 ──> working, straight into the phase the window edges left
//                     (applyCurrentStitchUpdate (-1), tie-up observers on)
//
// The window edges update relativeWindowActive and the distributor's region in every state,
// whatever the direction; only forward edges start a phase. The events 31000 to 31003 are
// triggered (taken at once on the caller's thread); evSWCValueFromLMSReceived is posted.
//
// Made by the sewing worker on the sewing controller thread; everything runs there, except
// valueFromLMSReceived, which may be called on the length measurement's thread and only posts.
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"

#include <memory>
#include <string>

class OMLeafState;
class OMThread;

namespace SWC
{

class CSwcCoordDistributor;
class ISewingController;

using toEnterAbsoluteCoordsWindow_CSwcClockGenerator_Event = OMEventOf<31000>;
using toEnterRelativeCoordsWindow_CSwcClockGenerator_Event = OMEventOf<31001>;
using toEnterSilentMode_CSwcClockGenerator_Event = OMEventOf<31002>;
using toExitSilentMode_CSwcClockGenerator_Event = OMEventOf<31003>;

class CSwcClockGenerator : public OMReactive
{
public:
    // The timeout of the wait for a length value, and its id.
    static constexpr uint32_t LMS_WAIT_MS = 30;
    static constexpr uint16_t LMS_WAIT_TIMEOUT = 1;

    // The receiver of the trigger window's edges; bound to the thread that makes it.
    class CSwcEnterRelativeCoordsWindow
        : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
    {
    public:
        // A null clock generator is a broken invariant.
        explicit CSwcEnterRelativeCoordsWindow(CSwcClockGenerator* clockGenerator);
        using CMsgUMSPositionWindowReachedReceiver::receive;
        void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;

    private:
        CSwcClockGenerator* m_clockGenerator;
    };

    // A null controller or distributor is a broken invariant.
    CSwcClockGenerator(ISewingController* controller, CSwcCoordDistributor* distributor,
                       OMThread* thread);
    ~CSwcClockGenerator() override;
    CSwcClockGenerator(const CSwcClockGenerator&) = delete;
    CSwcClockGenerator& operator=(const CSwcClockGenerator&) = delete;

    void toEnterAbsoluteCoordsWindow();
    void toEnterRelativeCoordsWindow();
    void toEnterSilentMode();
    void toExitSilentMode();

    // Stores the flag and hands it to the distributor as its region (true: relative).
    void setRelativeWindowActive(bool active);
    bool isRelativeWindowActive() const { return m_relativeWindowActive; }
    void setMyWaitForLMS(bool on) { m_waitForLmsValue = on; }
    bool isWaitingForLms() const { return m_waitForLmsValue; }
    // Posts evSWCValueFromLMSReceived; a refused post is a broken invariant. Any thread.
    void valueFromLMSReceived();

    // The trigger window's subscription, by the name the configuration gives.
    void registerTriggerWindow();
    void unregisterTriggerWindow();
    std::string getTriggerWindowName() const;

    CSwcEnterRelativeCoordsWindow* getWindowReceiver() const { return m_windowReceiver.get(); }

private:
    void buildStatechart();
    template <class Event> void trigger();
    void notifyRelative();

    bool m_relativeWindowActive = false;
    bool m_waitForLmsValue = false;
    CSwcCoordDistributor* m_distributor;
    std::unique_ptr<CSwcEnterRelativeCoordsWindow> m_windowReceiver;
    ISewingController* m_controller;
};

} // namespace SWC
