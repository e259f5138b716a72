// A key code handler turns the key messages of the key input into calls of virtual-function
// callbacks, through the key code map. There is no central one: every component that lets keys
// start its functions owns a handler on its own thread and registers its callbacks there; the
// handler subscribes only the keys of the functions that have callbacks in it, and calls the
// callbacks on its thread (see CVirtualFunctionDelegator and CKeyStateReflectorRegistry for the
// rules). State observers hear "on" from one function and "off" from another.
//
// One handler in the process may be the audio feedback handler: a key that triggers a function
// in any handler asks it for a feedback sound, which it plays through its IAudioFeedback sink on
// its own thread, at most one every 50 ms:
//
//     ROOT
//       HandlingKeyCode
//         audioIdle    -- VFMevAudioFeedback (playFeedback) --> audioSound
//         audioSound   -- 50 ms --> audioIdle   (feedback requests in here are dropped)
//
// callVirtualFunction is the way in for software (screen buttons, tests): it runs the function's
// latest callback as a key would, from any thread, whether or not the map gives it keys.
//
// The handler is made on a framework thread (its key receiver binds there), bound to its
// owner's thread (at construction, or with setThread before it starts) and deleted there.
// Registration and key dispatch run on that thread without a lock; only the callbacks by code
// that callVirtualFunction reads are guarded.
#pragma once

#include "machine_control/VFM/CKeyStateReflectorRegistry.h"
#include "platform/oxf/OMReactive.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace VFM
{

class CStateObserverEntry;
class CStateChangeTrigger;
class CVirtualFunctionDelegator;
class IAudioFeedback;
class IStateObserver;
class IVirtualFunctionCB;

class CKeyCodeHandler : public OMReactive,
                        public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver
{
public:
    // The gap the audio feedback handler keeps between two feedback sounds.
    static constexpr uint32_t AUDIO_GAP_MS = 50;

    // The thread may be null; the owner then binds the handler before starting it.
    explicit CKeyCodeHandler(OMThread* thread);
    ~CKeyCodeHandler() override;

    // Binds the statechart and the key receiver to the thread.
    void setThread(OMThread* thread);
    OMThread* getThread() const { return OMReactive::getThread(); }
    // A handler on the framework's main thread is a broken invariant.
    bool startBehavior() override;

    // Key input is available on this machine.
    static bool isKeyInputAvailable() { return true; }

    // Registers the callback for the virtual function (a null callback is a broken invariant):
    // at the delegator its index names, else at the delegator of the function's map entry (made
    // at the first need). A function the map does not hold gets no delegator: no key calls it.
    void registerVirtualFunctionCB(int functionId, IVirtualFunctionCB* callback);
    // Takes the callback out (registered twice, it is taken out once); the callback keeps its
    // delegator index. The form without the code finds it under any code.
    void unregisterVirtualFunctionCB(int functionId, IVirtualFunctionCB* callback);
    void unregisterVirtualFunctionCB(IVirtualFunctionCB* callback);
    // Runs the latest callback registered for the id; how many ran (0 or 1). Any thread.
    int callVirtualFunction(int functionId);
    // How many callbacks stand registered for the id. Any thread.
    size_t getCallbackCount(int functionId) const;

    // Makes enter and exit triggers for the codes new to the observer's entry (a code it holds
    // adds nothing). Unregistering deletes the observer's triggers and keeps its entry, so the
    // observer registered again with the same codes hears nothing more from this handler.
    void registerStateObserver(int enterCode, int exitCode, IStateObserver* observer);
    void unregisterStateObserver(int enterCode, int exitCode, IStateObserver* observer);

    // Makes this handler the process's audio feedback handler with the sink (a null sink is a
    // broken invariant); a later call on another handler takes the role over.
    void setAudioFeedback(IAudioFeedback* sink);
    // Forgets the sink; the process has no audio feedback handler afterwards when it was this.
    void clearAudioFeedback();
    // Asks the audio feedback handler for a feedback sound; nothing without one or while a
    // feedback event is pending. A post its queue refuses is dropped with a throttled trace.
    // Any thread.
    static void requestAudioFeedback(bool pressed);
    // The process's audio feedback handler, or null.
    static CKeyCodeHandler* getAudioFeedbackHandler();

    using KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver::receive;
    void receive(const KICI::CMsgKICKeyStateChanged& message) override;

    // For tests: what the handler holds.
    size_t getDelegatorCount() const { return m_delegators.size(); }
    const CVirtualFunctionDelegator* getDelegator(int delegatorIndex) const;
    bool hasRegistry(uint16_t keyCode) const { return m_registries.count(keyCode) != 0; }
    size_t getStateTriggerCount() const { return m_stateTriggers.size(); }

private:
    void buildStatechart();
    CVirtualFunctionDelegator* findDelegator(int functionId, IVirtualFunctionCB& callback);
    void removeFromDelegator(IVirtualFunctionCB& callback);
    bool removeByCode(int functionId, IVirtualFunctionCB* callback);

    std::atomic<IAudioFeedback*> m_audioFeedback{nullptr};
    std::map<IStateObserver*, std::unique_ptr<CStateObserverEntry>> m_observers;
    std::vector<std::unique_ptr<CVirtualFunctionDelegator>> m_delegators;
    KeyRegistries m_registries;
    std::vector<std::unique_ptr<CStateChangeTrigger>> m_stateTriggers;

    // The callbacks by code, latest last: what callVirtualFunction runs.
    mutable std::mutex m_byCodeMutex;
    std::map<int, std::vector<IVirtualFunctionCB*>> m_byCode;
};

} // namespace VFM
