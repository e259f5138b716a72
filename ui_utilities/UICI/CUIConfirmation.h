// The completion handle of a user-interface phase.
//
// The user interface is a tree of reactive things that finish a phase (initialise, deinitialise,
// a run-mode entry, a mode-change preparation) asynchronously on the window thread. Each phase
// call gets a handle; a thing that must finish first makes a child handle with the received one
// as parent and itself as callback, and keeps it while it works. When the last pointer of a
// handle goes, the handle tells its callback onUIConfirmDone (unless it was failed), releases
// its step token if it holds one and then its parent. So the parent completes after all its
// children and holders, and the root, which holds the system manager's step token, completes
// the phase step.
//
// The 16-bit reference count changes only through the operating-system services' atomic
// operations, so a handle may be released on any thread; its callback then runs there.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"
#include "ui_utilities/UICI/CUIConfirmationPtr.h"
#include "ui_utilities/UICI/IUIConfirmationCB.h"

#include <cstdint>

namespace UICI
{

class CUIConfirmation
{
public:
    // A handle without parent or token (the callback may be null).
    static CUIConfirmationPtr create(IUIConfirmationCB* callback);
    // A root handle that keeps a copy of the step token.
    static CUIConfirmationPtr create(const SYMI::CStepTokenPtr& token, IUIConfirmationCB* callback);
    // A child handle that keeps a reference to its parent.
    static CUIConfirmationPtr create(const CUIConfirmationPtr& parent, IUIConfirmationCB* callback);

    CUIConfirmation(const CUIConfirmation&) = delete;
    CUIConfirmation& operator=(const CUIConfirmation&) = delete;

    void addRef();
    // Releasing at count 0 is a broken invariant; the last release deletes the handle.
    void release();
    // Marks the handle failed, tells the callback onUIConfirmFailed and fails the step token
    // when the handle holds one. The parent is not failed: it still completes when released.
    void fail();

    bool isFailed() const { return m_failed; }
    uint16_t getReferenceCount() const;

private:
    CUIConfirmation(IUIConfirmationCB* callback);
    CUIConfirmation(const SYMI::CStepTokenPtr& token, IUIConfirmationCB* callback);
    CUIConfirmation(const CUIConfirmationPtr& parent, IUIConfirmationCB* callback);
    // Tells the callback, then releases the token and then the parent. A count other than 0 is
    // a broken invariant.
    ~CUIConfirmation();

    bool m_failed = false;
    CUIConfirmationPtr m_parent;
    SYMI::CStepTokenPtr m_token;
    uint16_t m_count = 0;
    IUIConfirmationCB* m_callback;
};

} // namespace UICI
