// The message-box service of the user interface for everything outside it: components and
// scripts send UICI::CMsgUICMessageBoxShow and learn the answer from CMsgUICMessageBoxResult
// ("Result" 1 confirmed, 0 declined or closed), and may take a box away with
// CMsgUICMessageBoxClose; others post MSBI::CMsgUIMessageBox on the bus and get
// MSBI::CMsgUIMessageBoxResult back. Each request is shown as a modal box of the message-box
// window (IUIWinMsgBox::showMessageBox). A list of the requested boxes lets a close request reach
// a box that is open or still waiting; a closed box that was open answers 0 at once and once
// more when its call returns, one that never opened is dropped without an answer.
//
// A box runs the window thread's loop while it is open, and that loop holds back the events of
// a reactive in the middle of its step. So a box never runs in the step that received its
// request (the show and close receivers share one automaton, and a close must reach an open
// box): a request is handed to a box runner, a small reactive of the window thread that is not
// busy with a box, and a request that comes while an open box is open therefore opens over it
// at once. While a closed entry is still in the list, a new request waits as an event of the
// service's own statechart instead, and is shown when that event is taken:
//
//     started
//       CUIMsgBusMsgBox_started     evUICUtilMessageBoxShow(m) / handleMessageBoxShow(m)
//
// A request that comes before the screen is up (the service not started yet: a script the boot
// runs) waits until the service starts with the screen, and is shown then: a box opened over the
// welcome window would lie under the first screen, out of the user's reach. Requests still
// waiting when the service is deactivated are answered 0 (not confirmed).
//
// A request is never dropped for a full queue: its events are kept events (they wait behind the
// window thread's full queue), and each owns its reference on the request, so no way of its end
// leaks it. A request that cannot be shown at all (its event refused: the service has ended, or
// the late list behind the full queue is full too; or taken while the service is not started)
// is answered 0 and its entry removed, unless a close request took it away first. A bus box
// that cannot be queued is answered "not confirmed" on the bus.
//
// A bus box runs in the statechart's step (bus messages are re-posted to it). Window thread.
#pragma once

#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxClose.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxResult.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace UICUtil
{

class IUIWinMsgBox;

class CUIMsgBusMsgBox : public UICI::IUIReactiveAndMsgHandler,
                        public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                        public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver,
                        public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender
{
public:
    // Result of a box that was confirmed, and of one that was not.
    static constexpr int32_t kResultConfirmed = 1;
    static constexpr int32_t kResultNotConfirmed = 0;

    // One requested box, from its show request until its request was handled.
    struct SEntry
    {
        bool closed = false;
        uint32_t boxId = 0;
        // The box while it is shown. Held apart from the entry: the box call writes it back
        // when it returns, also when the entry went meanwhile.
        std::shared_ptr<IUIWinMsgBox*> openBox = std::make_shared<IUIWinMsgBox*>(nullptr);
    };

    // On the thread whose messages it takes (the window thread).
    explicit CUIMsgBusMsgBox(OMThread* thread);
    ~CUIMsgBusMsgBox() override;

    const char* getName() const override { return "CUIMsgBusMsgBox"; }

    // The statechart and the receivers both move to the thread.
    bool setThread(OMThread* thread) override;
    // Subscribes to the bus box; the handle goes at once. The subscription stays after
    // deactivate.
    void activate(UICI::CUIConfirmationPtr handle) override;
    // Answers the requests still waiting for the screen.
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    // The screen is up: the waiting requests are shown.
    void startThings() override;

    using UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    // onMessageBoxShow and onMessageBoxClose.
    void receive(const UICI::CMsgUICMessageBoxShow& message) override;
    void receive(const UICI::CMsgUICMessageBoxClose& message) override;
    void handle(MSBI::CMsgUIMessageBox& message) override;
    // On the sender's thread: a show request that could not be queued is answered 0.
    void onRefused(MSGI::IMessage& message) override;

    // Shows the box of the request's entry and answers; drops the entry. The reference on the
    // request stays the caller's (its event's).
    void handleMessageBoxShow(UICI::CMsgUICMessageBoxShow* message);

    // The message box's type for a request's "BoxType", and for a bus box's type.
    static int boxTypeOfRequest(int32_t boxType);
    static int boxTypeOfBusBox(int32_t type);

    // For tests: the entries and the closed ones among them.
    std::size_t getEntryCount() const { return m_entries.size(); }
    int getClosedEntryCount() const { return m_closedEntryCount; }
    std::size_t getRunnerCount() const { return m_runners.size(); }
    std::size_t getWaitingCount() const { return m_waitingForScreen.size(); }

protected:
    // A queued request that no state took (the service not started) is answered 0.
    bool takeEvent(OMEvent& event) override;
    // A bus box that could not be queued is answered "not confirmed".
    void onMsgRefused(MSBI::IMsg& message) override;

private:
    class CBoxRunner;

    void buildServiceStates();
    using CRequestPtr = MSGI::CMsgPtr<UICI::CMsgUICMessageBoxShow>;

    // Shown by a runner, or queued behind a closed entry.
    void dispatchRequest(const CRequestPtr& message);
    void runSoon(const CRequestPtr& message);
    // A request that cannot be shown: answered 0 unless its entry was closed, entry removed.
    void refuseRequest(uint32_t boxId);
    void removeEntry(uint32_t boxId);
    void sendResult(uint32_t boxId, int32_t result);

    int m_closedEntryCount = 0;
    bool m_screenUp = false;
    std::vector<CRequestPtr> m_waitingForScreen;
    std::list<SEntry> m_entries;
    std::vector<std::unique_ptr<CBoxRunner>> m_runners;
    // False once this object is gone: a box call that returns after the machine ended inside
    // its loop (and the user interface with it) then touches nothing of it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace UICUtil
