/*
 * Routes key messages to virtual-function callbacks and runs a small statechart that spaces
 * feedback sounds. Registering puts a callback in the list by code, which callVirtualFunction
 * reads under m_byCodeMutex, and, if the key code map holds the function, in a delegator that
 * works on m_registries, where receive looks up the key. Unregistering takes it out of both. State
 * observers use the same path through triggers registered as callbacks. The process-wide feedback
 * handler has a mutex of its own, so a sound can be requested from any thread.
 */
#include "machine_control/VFM/CKeyCodeHandler.h"

#include "machine_control/VFM/CKeyCodeMap.h"
#include "machine_control/VFM/CStateChangeTrigger.h"
#include "machine_control/VFM/CStateObserverEntry.h"
#include "machine_control/VFM/CVirtualFunctionDelegator.h"
#include "machine_control/VFM/IAudioFeedback.h"
#include "machine_control/VFM/IVirtualFunctionCB.h"
#include "machine_control/VFM/VFMEvents.h"
#include "machine_control/VFM/VFMTraceZone.h"
#include "platform/oxf/OMState.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <limits>
#include <string>

namespace VFM
{

namespace
{

constexpr uint16_t AUDIO_GAP_TIMEOUT = 1;

// The process's audio feedback handler; the mutex also keeps a handler from going while a
// request posts to it.
std::mutex& audioMutex()
{
    static std::mutex mutex;
    return mutex;
}

CKeyCodeHandler*& audioHandler()
{
    static CKeyCodeHandler* handler = nullptr;
    return handler;
}

// Refused feedback posts in a row: traced at the 1st, 10th, 100th ...
uint32_t refusedRun = 0;

void traceRefused(const OMThread* thread)
{
    // The counter can be a plain integer because it is raised and reset only while
    // requestAudioFeedback holds audioMutex.
    const uint32_t count = ++refusedRun;
    uint32_t power = 1;
    // Stops at the first power of ten not below count: 7 gives 10, so nothing is traced, while 10
    // gives 10 and the line is written. The division bound keeps the multiplication from
    // overflowing.
    while (power < count && power <= std::numeric_limits<uint32_t>::max() / 10)
        power *= 10;
    if (power != count)
        return;
    trace(TCSI::eWarning, std::string("VFMevAudioFeedback dropped: the queue of thread \"") +
                              (thread != nullptr ? thread->getName() : std::string("none")) +
                              "\" refused it (" + std::to_string(count) + " dropped in a row)");
}

bool isKeyCode(int value)
{
    // Checked before a value is narrowed to uint16_t; otherwise 65537 would be taken for key code
    // 1.
    return value >= 0 && value <= std::numeric_limits<uint16_t>::max();
}

} // namespace

CKeyCodeHandler::CKeyCodeHandler(OMThread* thread)
{
    // The handler belongs to its maker, such as the unique_ptr in CCmdVFMCheckFunction, so the
    // framework must not delete it as well.
    setShouldDelete(false);
    buildStatechart();
    if (thread != nullptr)
        setThread(thread);
}

CKeyCodeHandler::~CKeyCodeHandler()
{
    // Giving up the feedback role comes first: after it no request can post to this handler, so
    // cancelEvents is not followed by a new feedback event.
    clearAudioFeedback();
    cancelEvents();
    // The triggers unregister while the delegators and registries still exist, because
    // removeFromDelegator works through them.
    for (const auto& trigger : m_stateTriggers)
        unregisterVirtualFunctionCB(trigger->getCode(), trigger.get());
    m_stateTriggers.clear();
    m_registries.clear();
    m_delegators.clear();
    m_observers.clear();
    std::lock_guard<std::mutex> lock(m_byCodeMutex);
    m_byCode.clear();
}

void CKeyCodeHandler::buildStatechart()
{
    OMOrState& handling = root().orState("HandlingKeyCode");
    OMLeafState& audioIdle = handling.leaf("audioIdle");
    OMLeafState& audioSound = handling.leaf("audioSound");
    root().setDefault(handling);
    handling.setDefault(audioIdle);

    // The sink is read when the event is handled, not when it was posted: a request still queued
    // after clearAudioFeedback plays nothing, yet starts the gap.
    audioIdle.on<VFMevAudioFeedback>(audioSound, [this](VFMevAudioFeedback& event) {
        if (IAudioFeedback* sink = m_audioFeedback.load())
            sink->playFeedback(event.pressed);
    });
    // Feedback within the gap is dropped.
    audioSound.on<VFMevAudioFeedback>([] {});
    // With a sound at 0 ms, a request at 30 ms is dropped and one at 80 ms plays.
    audioSound.timeout(AUDIO_GAP_TIMEOUT, AUDIO_GAP_MS, audioIdle);
}

void CKeyCodeHandler::setThread(OMThread* thread)
{
    // The two bases are bound separately. Setting just one would break the rule that registration
    // and key dispatch share a thread, on which the unlocked members rest.
    OMReactive::setThread(thread);
    MSGI::IMsgReceiverThread::setThread(thread);
}

bool CKeyCodeHandler::startBehavior()
{
    TCSI_ASSERT_TEXT(!MSGI::IThreadDirectory::isFrameworkMainThread(getThread()),
                     "key code handler on the framework's main thread");
    return OMReactive::startBehavior();
}

CVirtualFunctionDelegator* CKeyCodeHandler::findDelegator(int functionId,
                                                          IVirtualFunctionCB& callback)
{
    const int index = callback.getDelegatorIndex();
    // Indexes count from 1, so index 1 names m_delegators[0] and 0 means none. A valid index wins
    // over functionId and saves the map lookup when a callback registers again.
    if (index > 0 && static_cast<size_t>(index) <= m_delegators.size())
        return m_delegators[static_cast<size_t>(index - 1)].get();
    if (!isKeyCode(functionId))
        return nullptr;
    const CKeyCodeMapEntry* entry =
        CKeyCodeMap::getInstance().findEntry(static_cast<uint16_t>(functionId));
    if (entry == nullptr)
        return nullptr;
    // Delegators are matched by the address of their map entry, so function codes that lead to the
    // same entry share one delegator.
    auto found =
        std::find_if(m_delegators.begin(), m_delegators.end(),
                     [entry](const auto& delegator) { return &delegator->getEntry() == entry; });
    if (found == m_delegators.end())
    {
        // Delegators are appended here and not removed before the destructor, which keeps the
        // indexes stored in callbacks valid.
        m_delegators.push_back(
            std::make_unique<CVirtualFunctionDelegator>(entry, m_registries, *this));
        found = std::prev(m_delegators.end());
    }
    callback.setDelegatorIndex(static_cast<int>(found - m_delegators.begin()) + 1);
    return found->get();
}

void CKeyCodeHandler::registerVirtualFunctionCB(int functionId, IVirtualFunctionCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    {
        // The list by code is filled even for a function the map does not hold, so
        // callVirtualFunction can still run it. The lock ends before the delegator work, which
        // needs none on the handler's thread.
        std::lock_guard<std::mutex> lock(m_byCodeMutex);
        m_byCode[functionId].push_back(callback);
    }
    if (CVirtualFunctionDelegator* delegator = findDelegator(functionId, *callback))
        delegator->addCallback(callback);
}

bool CKeyCodeHandler::removeByCode(int functionId, IVirtualFunctionCB* callback)
{
    std::lock_guard<std::mutex> lock(m_byCodeMutex);
    const auto list = m_byCode.find(functionId);
    if (list == m_byCode.end())
        return false;
    // Searching from the back takes out the latest of equal registrations: removing A from A, B, A
    // leaves A, B.
    const auto found = std::find(list->second.rbegin(), list->second.rend(), callback);
    if (found == list->second.rend())
        return false;
    // base() points one past the element a reverse iterator names, so the iterator is advanced
    // first to erase the element found.
    list->second.erase(std::next(found).base());
    if (list->second.empty())
        m_byCode.erase(list);
    return true;
}

void CKeyCodeHandler::removeFromDelegator(IVirtualFunctionCB& callback)
{
    const int index = callback.getDelegatorIndex();
    if (index <= 0 || static_cast<size_t>(index) > m_delegators.size())
        return;
    // The callback's index outlasts its registration, so a removal must match an earlier
    // registration: one that finds nothing fails the assertion.
    const bool removed = m_delegators[static_cast<size_t>(index - 1)]->removeCallback(&callback);
    TCSI_ASSERT_TEXT(removed, "a key state reflector is missing from its registry");
}

void CKeyCodeHandler::unregisterVirtualFunctionCB(int functionId, IVirtualFunctionCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    static_cast<void>(removeByCode(functionId, callback));
    removeFromDelegator(*callback);
}

void CKeyCodeHandler::unregisterVirtualFunctionCB(IVirtualFunctionCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    {
        std::lock_guard<std::mutex> lock(m_byCodeMutex);
        for (auto list = m_byCode.begin(); list != m_byCode.end(); ++list)
        {
            const auto found = std::find(list->second.rbegin(), list->second.rend(), callback);
            if (found == list->second.rend())
                continue;
            list->second.erase(std::next(found).base());
            if (list->second.empty())
                m_byCode.erase(list);
            // Ends after one registration: a callback standing under codes 5 and 9 loses the one
            // under 5. Going on would also be wrong after the erase above, which invalidates the
            // loop's iterator.
            break;
        }
    }
    removeFromDelegator(*callback);
}

int CKeyCodeHandler::callVirtualFunction(int functionId)
{
    // The callback is chosen under the lock but run after its release, so it may itself register
    // or unregister callbacks without blocking on the non-recursive mutex.
    IVirtualFunctionCB* top = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_byCodeMutex);
        const auto list = m_byCode.find(functionId);
        if (list != m_byCode.end() && !list->second.empty())
            top = list->second.back();
    }
    if (top == nullptr)
        return 0;
    top->invoke();
    return 1;
}

size_t CKeyCodeHandler::getCallbackCount(int functionId) const
{
    std::lock_guard<std::mutex> lock(m_byCodeMutex);
    const auto list = m_byCode.find(functionId);
    return list == m_byCode.end() ? 0 : list->second.size();
}

const CVirtualFunctionDelegator* CKeyCodeHandler::getDelegator(int delegatorIndex) const
{
    if (delegatorIndex <= 0 || static_cast<size_t>(delegatorIndex) > m_delegators.size())
        return nullptr;
    return m_delegators[static_cast<size_t>(delegatorIndex - 1)].get();
}

void CKeyCodeHandler::registerStateObserver(int enterCode, int exitCode, IStateObserver* observer)
{
    TCSI_ASSERT(observer != nullptr);
    auto& entry = m_observers[observer];
    if (entry == nullptr)
        entry = std::make_unique<CStateObserverEntry>(observer);
    if (entry->addEnterCode(enterCode))
    {
        // m_stateTriggers owns the trigger, while the callback lists hold its raw pointer; the
        // unique_ptr keeps that address stable when the vector grows.
        m_stateTriggers.push_back(std::make_unique<CStateEnterTrigger>(entry.get(), enterCode));
        registerVirtualFunctionCB(enterCode, m_stateTriggers.back().get());
    }
    if (entry->addExitCode(exitCode))
    {
        m_stateTriggers.push_back(std::make_unique<CStateExitTrigger>(entry.get(), exitCode));
        registerVirtualFunctionCB(exitCode, m_stateTriggers.back().get());
    }
}

void CKeyCodeHandler::unregisterStateObserver(int, int, IStateObserver* observer)
{
    const auto found = m_observers.find(observer);
    if (found == m_observers.end())
        return;
    CStateObserverEntry* entry = found->second.get();
    // The predicate also unregisters, which must happen before the trigger is destroyed. That
    // works because erase_if calls it exactly once per element.
    std::erase_if(m_stateTriggers,
                  [this, entry](const std::unique_ptr<CStateChangeTrigger>& trigger) {
                      if (trigger->getEntry() != entry)
                          return false;
                      unregisterVirtualFunctionCB(trigger->getCode(), trigger.get());
                      return true;
                  });
}

void CKeyCodeHandler::setAudioFeedback(IAudioFeedback* sink)
{
    TCSI_ASSERT(sink != nullptr);
    // The sink is stored before the handler is published, so a request that reaches a newly
    // published handler finds its sink in place.
    m_audioFeedback.store(sink);
    std::lock_guard<std::mutex> lock(audioMutex());
    audioHandler() = this;
}

void CKeyCodeHandler::clearAudioFeedback()
{
    m_audioFeedback.store(nullptr);
    std::lock_guard<std::mutex> lock(audioMutex());
    // The comparison leaves the role alone when another handler has taken it over.
    if (audioHandler() == this)
        audioHandler() = nullptr;
}

CKeyCodeHandler* CKeyCodeHandler::getAudioFeedbackHandler()
{
    std::lock_guard<std::mutex> lock(audioMutex());
    return audioHandler();
}

void CKeyCodeHandler::requestAudioFeedback(bool pressed)
{
    std::lock_guard<std::mutex> lock(audioMutex());
    CKeyCodeHandler* handler = audioHandler();
    // A feedback event still in use means a sound is already on its way, so a burst of keys does
    // not fill the queue.
    if (handler == nullptr || VFMevAudioFeedback::getPoolUsedCount() > 0)
        return;
    // Feedback is best effort: a full queue loses the sound, not the machine.
    if (handler->send(new VFMevAudioFeedback(pressed)))
        refusedRun = 0;
    else
        traceRefused(handler->getThread());
}

void CKeyCodeHandler::receive(const KICI::CMsgKICKeyStateChanged& message)
{
    if (!isKeyCode(message.getKeyCode()))
        return;
    const auto found = m_registries.find(static_cast<uint16_t>(message.getKeyCode()));
    // No registry for the key means that no function registered here has needed it, so the message
    // is ignored.
    if (found == m_registries.end())
        return;
    if (message.getKeyPressed())
        found->second->keyPressed(found->first);
    else
        found->second->keyReleased(found->first);
}

} // namespace VFM
