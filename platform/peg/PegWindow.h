// A window of the embedded GUI stand-in: a thing that closes itself on message 6 (it is taken
// out of the tree and deleted by the presentation manager) and that can run modally.
//
// Modal execution runs the kit's message loop nested inside the caller: messages are taken from
// the queue and dispatched until the window closes, the presentation manager is closed (the
// kit ends) or no message can come any more. On the
// window thread the queue's pop runs the framework's nested loop, so other statecharts' events
// go on while the caller's own statechart, being in the middle of its step, is not re-entered.
// While it runs the window holds the pointer, passing what falls on a child to that child. A
// window deleted while it runs modally only ends the loop; execute never touches it again.
// A thing marked PegStatus::PastModal (a physical switch of the machine drawn on the host
// window, such as its power switch) still gets the pointer under a modal window. When the
// machine ends, closeModalWindows closes every modal window as its user would, so each run
// returns and the caller carries on with the dialog cancelled.
// Window thread only.
#pragma once

#include "platform/peg/PegThing.h"

#include <cstddef>
#include <memory>

class PegWindow : public PegThing
{
public:
    explicit PegWindow(const PegRect& rect = PegRect(), uint16_t style = 0);
    // Ends a modal run of this window.
    ~PegWindow() override;

    // Message 6 destroys the window; the rest is the thing's.
    int message(const PegMessage& msg) override;
    // Runs modally until the window closes; answers 6 when it closed, 0 (cancelled) when it was
    // closed by closeModalWindows, or the kit ended or the queue could deliver no more while it
    // was still open.
    virtual int execute();
    bool isModal() const { return m_closed != nullptr; }
    // Asks every window in a modal run to close (message 6 through the queue, innermost
    // first, with CancelParam); the runs return 0 (cancelled) as soon as their loops take the
    // messages, the windows closed.
    static void closeModalWindows();
    static constexpr uint16_t CancelParam = 0xCA;
    // How many modal runs are under way on the window thread.
    static size_t getModalRunCount();

private:
    // The flags of the modal run under way, shared with the run so that they outlive the
    // window: closed, and closed as cancelled.
    std::shared_ptr<bool> m_closed;
    std::shared_ptr<bool> m_cancelled;
};

// A window with a title and an owner (neither drawn by the stand-in).
class PegDecoratedWindow : public PegWindow
{
public:
    PegDecoratedWindow(const PegRect& rect, const char* title, PegThing* owner, uint16_t style)
        : PegWindow(rect, style), m_title(title), m_owner(owner)
    {
    }
    const char* getTitle() const { return m_title; }
    PegThing* getOwner() const { return m_owner; }

private:
    const char* m_title;
    PegThing* m_owner;
};

// A dialog: a decorated window meant to run modally.
class PegDialog : public PegDecoratedWindow
{
public:
    PegDialog(const char* title, PegThing* owner, uint16_t style)
        : PegDecoratedWindow(PegRect(), title, owner, style)
    {
    }
};
