/*
 * Records each show request as an entry keyed by the message's serial number, shows it as a modal
 * box and sends the outcome back under that number. A request goes through dispatchRequest() to an
 * idle runner or to the statechart, and both routes lead to handleMessageBoxShow(), which blocks
 * in the box call and then drops the entry. Close requests work on the same list while boxes are
 * open. m_closedEntryCount must equal the number of entries marked closed, because it decides
 * which route a new request takes. Bus boxes bypass the list and are answered from handle().
 */
#include "ui_utilities/UICUtil/CUIMsgBusMsgBox.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMState.h"
#include "runtime/MSBI/CMsgUIMessageBoxResult.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/SYM/CBootLog.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"
#include "ui_utilities/UICUtil/UICUtilMsgBus.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace UICUtil
{

// Runs one request's box in a step of its own; busy from the post until the box call returned.
class CUIMsgBusMsgBox::CBoxRunner : public OMReactive
{
public:
    CBoxRunner(CUIMsgBusMsgBox& owner, OMThread* thread) : OMReactive(thread), m_owner(owner)
    {
        // The owner's unique_ptr deletes the runner, so the framework must not; orphan() reverses
        // this once the pointer has been released.
        setShouldDelete(false);
    }
    bool isBusy() const { return m_busy; }
    // Its owner went while its box was shown: it ends itself once the box call returned.
    void orphan()
    {
        m_orphaned = true;
        setShouldDelete(true);
    }
    // False when the request could not be queued (the runner is not busy then).
    [[nodiscard]] bool post(const MSGI::CMsgPtr<UICI::CMsgUICMessageBoxShow>& message)
    {
        // Busy counts from the post, not from the opening of the box: a request that arrives
        // before this event is taken is given another runner.
        m_busy = sendKept(new evUICUtilMessageBoxShow(message));
        return m_busy;
    }

protected:
    bool takeEvent(OMEvent& event) override
    {
        if (event.getId() != evUICUtilMessageBoxShow::Id)
            return false;
        m_owner.handleMessageBoxShow(static_cast<evUICUtilMessageBoxShow&>(event).getMessage());
        // From here on an orphaned runner must not use m_owner, which refers to a destroyed
        // object.
        if (m_orphaned)
        {
            terminate();
            return true;
        }
        m_busy = false;
        return true;
    }

private:
    CUIMsgBusMsgBox& m_owner;
    bool m_busy = false;
    bool m_orphaned = false;
};

CUIMsgBusMsgBox::CUIMsgBusMsgBox(OMThread* thread) : UICI::IUIReactiveAndMsgHandler(thread)
{
    buildServiceStates();
}

CUIMsgBusMsgBox::~CUIMsgBusMsgBox()
{
    *m_alive = false;
    // A runner whose box is still shown is inside its step further down this thread's stack.
    for (auto& runner : m_runners)
        if (runner->isBusy())
            runner.release()->orphan();
    // Released runners left null pointers behind, so this deletes just the idle ones.
    m_runners.clear();
}

void CUIMsgBusMsgBox::buildServiceStates()
{
    getStartedState()
        .leaf("CUIMsgBusMsgBox_started")
        .on<evUICUtilMessageBoxShow>(
            [this](evUICUtilMessageBoxShow& event) { handleMessageBoxShow(event.getMessage()); });
}

bool CUIMsgBusMsgBox::setThread(OMThread* thread)
{
    // The base decides first: when it refuses, the receivers and runners are left as they are.
    if (!UICI::IUIReactiveAndMsgHandler::setThread(thread))
        return false;
    MSGI::IMsgReceiverThread::setThread(thread);
    for (const auto& runner : m_runners)
        runner->setThread(thread);
    return true;
}

void CUIMsgBusMsgBox::activate(UICI::CUIConfirmationPtr)
{
    setSubscription(MSBI::CMsgUIMessageBox::ID, true);
}

void CUIMsgBusMsgBox::deactivate(UICI::CUIConfirmationPtr)
{
    // Cleared before the loop, so a show request that arrives from now on waits. Boxes already
    // open and requests already handed to a runner are not touched.
    m_screenUp = false;
    // The exchange empties the member first, so a request added during the loop goes into the new
    // list and not into the one being walked.
    for (const CRequestPtr& message : std::exchange(m_waitingForScreen, {}))
    {
        sendResult(message->getSerialNumber(), kResultNotConfirmed);
        removeEntry(message->getSerialNumber());
    }
}

void CUIMsgBusMsgBox::startThings()
{
    // The base starts before the waiting requests go out: dispatchRequest() may queue one as an
    // event, and takeEvent() refuses an event that no state takes.
    UICI::IUIReactiveAndMsgHandler::startThings();
    m_screenUp = true;
    for (const CRequestPtr& message : std::exchange(m_waitingForScreen, {}))
        dispatchRequest(message);
}

// Values without a case, 1 among them, become type 0 without an assertion, unlike in
// boxTypeOfBusBox().
int CUIMsgBusMsgBox::boxTypeOfRequest(int32_t boxType)
{
    switch (boxType)
    {
    case 0:
        return 8;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 9;
    default:
        return 0;
    }
}

int CUIMsgBusMsgBox::boxTypeOfBusBox(int32_t type)
{
    if (type == 0)
        return 0;
    if (type == 1)
        return 2;
    // Where execution continues after the assertion, the box is still shown, as type 0.
    TCSI_FAIL("a bus message box of an unknown type");
    return 0;
}

void CUIMsgBusMsgBox::receive(const UICI::CMsgUICMessageBoxShow& message)
{
    // The counted pointer needs a non-const message; it keeps the request alive after this call,
    // while it waits or is queued.
    const CRequestPtr request(const_cast<UICI::CMsgUICMessageBoxShow*>(&message));
    SEntry entry;
    entry.boxId = message.getSerialNumber();
    // The entry goes in before the dispatch, so that a close request or a refusal can find it by
    // its number.
    m_entries.push_back(std::move(entry));
    if (m_screenUp)
        dispatchRequest(request);
    else
        m_waitingForScreen.push_back(request);
}

void CUIMsgBusMsgBox::dispatchRequest(const CRequestPtr& message)
{
    // A request that was closed while it waited for the screen takes the queue too, since its own
    // entry keeps the count above 0; handleMessageBoxShow() then drops it unshown.
    if (m_closedEntryCount == 0)
        runSoon(message);
    else if (!postKept(new evUICUtilMessageBoxShow(message)))
        refuseRequest(message->getSerialNumber());
}

void CUIMsgBusMsgBox::runSoon(const CRequestPtr& message)
{
    // With two boxes open both runners are busy and a third request makes a third runner; later
    // requests reuse the three.
    auto idle = std::find_if(m_runners.begin(), m_runners.end(),
                             [](const auto& runner) { return !runner->isBusy(); });
    if (idle == m_runners.end())
    {
        // One runner per box open at the same time: made while boxes nest, kept for the next.
        m_runners.push_back(std::make_unique<CBoxRunner>(*this, OMReactive::getThread()));
        // push_back may move the vector's storage, so the iterator is taken afresh.
        idle = std::prev(m_runners.end());
    }
    if (!(*idle)->post(message))
        refuseRequest(message->getSerialNumber());
}

void CUIMsgBusMsgBox::receive(const UICI::CMsgUICMessageBoxClose& message)
{
    // Box id 0 closes every entry in the list; any other id closes the one entry that has it.
    const auto boxId = static_cast<uint32_t>(message.getBoxId());
    for (SEntry& entry : m_entries)
    {
        if (boxId != 0 && entry.boxId != boxId)
            continue;
        // Counted on the change to closed alone, so that a repeated close of the same box does not
        // raise the count twice. Erasing the entry takes the one off again.
        if (!entry.closed)
        {
            ++m_closedEntryCount;
            entry.closed = true;
        }
        // Non-null just while the box is shown; an entry still waiting is merely marked, and
        // skipped when its turn comes.
        if (*entry.openBox != nullptr)
        {
            (*entry.openBox)->confirm(IUIWinMsgBox::kCancelled);
            sendResult(entry.boxId, kResultNotConfirmed);
        }
        if (boxId != 0)
            break;
    }
}

void CUIMsgBusMsgBox::sendResult(uint32_t boxId, int32_t result)
{
    (void)UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender::send(
        static_cast<int32_t>(boxId), result);
}

void CUIMsgBusMsgBox::handleMessageBoxShow(UICI::CMsgUICMessageBoxShow* message)
{
    const uint32_t boxId = message->getSerialNumber();
    // This iterator is held across the box call, so m_entries must stay a std::list: adding or
    // erasing other entries in a vector could invalidate it.
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [boxId](const SEntry& e) { return e.boxId == boxId; });
    if (entry != m_entries.end() && !entry->closed)
    {
        // Local copies, because this object may be destroyed during the box call: the flag is read
        // and the box pointer written after that.
        const std::shared_ptr<bool> alive = m_alive;
        const std::shared_ptr<IUIWinMsgBox*> openBox = entry->openBox;
        SYM::CBootLog::write("UIC", "message box open");
        const int result = IUIWinMsgBox::showMessageBox(
            boxTypeOfRequest(message->getBoxType()), message->getText().c_str(), {}, openBox.get());
        if (!*alive)
        {
            // The machine ended while the box was shown; nobody waits for its answer.
            return;
        }
        sendResult(boxId,
                   result == IUIWinMsgBox::kConfirmed ? kResultConfirmed : kResultNotConfirmed);
    }
    // Entries of other requests came and went meanwhile; this one stayed where it was.
    if (entry != m_entries.end())
    {
        // Read again after the call, since a close request may have marked the entry while its box
        // was shown.
        if (entry->closed)
            --m_closedEntryCount;
        m_entries.erase(entry);
    }
}

void CUIMsgBusMsgBox::refuseRequest(uint32_t boxId)
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [boxId](const SEntry& e) { return e.boxId == boxId; });
    // A closed box that never opened goes without an answer; every other sender waits for one.
    if (entry == m_entries.end() || !entry->closed)
        sendResult(boxId, kResultNotConfirmed);
    removeEntry(boxId);
}

void CUIMsgBusMsgBox::removeEntry(uint32_t boxId)
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [boxId](const SEntry& e) { return e.boxId == boxId; });
    if (entry != m_entries.end())
    {
        if (entry->closed)
            --m_closedEntryCount;
        m_entries.erase(entry);
    }
}

bool CUIMsgBusMsgBox::takeEvent(OMEvent& event)
{
    if (UICI::IUIReactiveAndMsgHandler::takeEvent(event))
        return true;
    if (event.getId() != evUICUtilMessageBoxShow::Id)
        return false;
    refuseRequest(static_cast<evUICUtilMessageBoxShow&>(event).getMessage()->getSerialNumber());
    return true;
}

void CUIMsgBusMsgBox::onRefused(MSGI::IMessage& message)
{
    // A refused close request also ends here, and gets no answer.
    auto* request = dynamic_cast<UICI::CMsgUICMessageBoxShow*>(&message);
    if (request == nullptr)
        return;
    // A sender of the calling thread: this object's own belongs to the window thread.
    UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender answer;
    (void)answer.send(static_cast<int32_t>(request->getSerialNumber()), kResultNotConfirmed);
}

void CUIMsgBusMsgBox::onMsgRefused(MSBI::IMsg& message)
{
    if (message.getId() != MSBI::CMsgUIMessageBox::ID)
        return;
    // The bus answer's 1 is "not confirmed" (0 confirmed).
    if (MSBI::IMsgBus* bus = findMsgBus())
        bus->sendMsg(new MSBI::CMsgUIMessageBoxResult(
            static_cast<MSBI::CMsgUIMessageBox&>(message).getNumber(), 1));
}

void CUIMsgBusMsgBox::handle(MSBI::CMsgUIMessageBox& message)
{
    PARI::CParameterHandle thumbnail;
    // An empty second text leaves the handle null, and the box gets no thumbnail.
    if (!message.getSecondText().empty())
        thumbnail =
            new PARI::CParameter(PARI::TAV_THUMBNAIL, new PARI::CVariant(message.getSecondText()));
    const int result = IUIWinMsgBox::showMessageBox(boxTypeOfBusBox(message.getType()),
                                                    message.getText().c_str(), thumbnail);
    // The bus codes run opposite to kResultConfirmed and kResultNotConfirmed: 0 is confirmed here,
    // 1 is not. Without a bus the answer is dropped.
    if (MSBI::IMsgBus* bus = findMsgBus())
        bus->sendMsg(new MSBI::CMsgUIMessageBoxResult(message.getNumber(),
                                                      result == IUIWinMsgBox::kConfirmed ? 0 : 1));
}

} // namespace UICUtil
