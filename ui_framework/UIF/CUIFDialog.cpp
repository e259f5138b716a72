// Opening, executing and closing the modal dialog.
#include "ui_framework/UIF/CUIFDialog.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFKit.h"

namespace UIF
{

// Keeps a content widget on screen as a modal dialog that lives as long as that content does.
// Opening hides the parent's visible children before the dialog is centred and added; execute then
// goes on into the modal loop. Taking the content out through remove starts the close, and
// leaveParent brings back what was hidden.
CUIFDialog::CUIFDialog(CUIFWidget* content) : CUIFDialog(NoContent{})
{
    TCSI_ASSERT_TEXT(content != nullptr, "dialog without content");
    setContent(content);
}

CUIFDialog::CUIFDialog(NoContent) : PegDialog(nullptr, nullptr, 4)
{
    setStyle(1);
    setStatusFlags(kDialogStatus);
}

void CUIFDialog::setContent(CUIFWidget* content)
{
    m_content = content;
    mReal = mClient = content->mReal;
    mClip = mReal;
    add(content, false);
}

void CUIFDialog::hideSiblings(PegThing* parent)
{
    for (PegThing* child = parent->getFirstChild(); child; child = child->getNext())
        if (child->getStatusFlags() & PegStatus::Visible)
            child->message(PegMessage(PegMsg::Hide, child));
}

void CUIFDialog::open(PegThing* parent)
{
    TCSI_ASSERT_TEXT(parent != nullptr, "dialog opened without a parent");
    m_executing = false;
    // Runs before the dialog is added, so that only the things it covers are hidden.
    hideSiblings(parent);
    parent->center(this);
    parent->add(this);
}

void CUIFDialog::execute(PegThing* parent)
{
    open(parent);
    // Set after open, which clears it, and before the loop starts, so that a content removed
    // during the loop posts a close.
    m_executing = true;
    // It takes the touches of the whole screen, but its client area stays where open centred
    // it: a content shown again (a dialog over it closed) lays itself out there, not in the
    // screen's corner.
    if (PegPresentationManager* pm = presentation())
    {
        const PegRect centred = mClient;
        resize(pm->mReal);
        mClient = centred;
    }
    PegDialog::execute();
}

PegThing* CUIFDialog::remove(PegThing* what, bool draw)
{
    // Once m_content is null, a null argument would match it and start the close again, hence the
    // first test.
    if (!what || what != m_content)
        return PegDialog::remove(what, draw);
    PegThing* removed = PegDialog::remove(what, false);
    m_content = nullptr;
    // The dialog may be destroyed by this call, so nothing but the local pointer is used after it.
    closeAfterContent();
    return removed;
}

void CUIFDialog::closeAfterContent()
{
    if (m_executing)
    {
        if (PegMessageQueue* queue = messageQueue())
            queue->push(PegMessage(PegMsg::CloseDialog, this));
        return;
    }
    leaveParent();
    destroy(this);
}

int CUIFDialog::message(const PegMessage& msg)
{
    if (msg.type == PegMsg::CloseDialog)
        leaveParent();
    return PegDialog::message(msg);
}

void CUIFDialog::leaveParent()
{
    PegThing* parent = getParent();
    if (!parent)
        return;
    const bool onTop = parent->getFirstChild() == this;
    parent->remove(this, false);
    if (!onTop)
        return;
    for (PegThing* child = parent->getFirstChild(); child; child = child->getNext())
    {
        if (child->getStatusFlags() & PegStatus::Visible)
            continue;
        child->message(PegMessage(PegMsg::Show, child));
        // Stops after showing the next dialog, because what lies under that one stays hidden until
        // it closes: with dialog B above panel A, only B comes back.
        if (child->getStatusFlags() & kDialogStatus)
            break;
    }
    if (PegPresentationManager* pm = presentation())
    {
        pm->invalidate(pm->mReal);
        if (PegMessageQueue* queue = messageQueue())
            queue->push(PegMessage(PegMsg::Draw, pm));
    }
}

} // namespace UIF
