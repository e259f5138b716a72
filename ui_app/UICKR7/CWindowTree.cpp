// The attachment and removal of a screen window's tree; see the header. Window thread.
#include "ui_app/UICKR7/CWindowTree.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"

namespace UICKR7
{

UIF::CUIFPanel* CWindowTree::attach(const CWindowLayout& layout, UICI::IUIWinAdapter& window,
                                    PegThing* parent)
{
    UIF::CUIFWidget* built = CWindowBuilder::build(layout, window);
    auto* root = dynamic_cast<UIF::CUIFPanel*>(built);
    TCSI_ASSERT_TEXT(root != nullptr, "window's root is no panel");
    // The whole screen is redrawn after an entry anyway: a window drawn also as it is added
    // would be painted twice. Without the kit's queue there is no later redraw to leave it to.
    PegMessageQueue* queue = UIF::getMessageQueue();
    PegPresentationManager* manager = UIF::getPresentationManager();
    const bool later = queue != nullptr && manager != nullptr;
    addBelowDialogs(parent, root, !later);
    // A redraw already queued runs after this and paints the window: no second one.
    if (later)
        queue->fold(PegMessage(PegMsg::Draw, manager));
    return root;
}

void CWindowTree::addBelowDialogs(PegThing* parent, PegThing* root, bool draw)
{
    PegThing* lowest = nullptr;
    for (PegThing* child = parent->getFirstChild();
         child != nullptr && dynamic_cast<UIF::CUIFDialog*>(child) != nullptr;
         child = child->getNext())
        lowest = child;
    parent->addBelow(root, lowest, draw);
}

void CWindowTree::detach(UIF::CUIFPanel* root)
{
    if (PegThing::messageQueue() != nullptr && PegThing::presentation() != nullptr)
    {
        // The redraw queued below paints what the window leaves: taken off without a draw of its
        // own, which would paint the screen once more (and wait once more after a running
        // animation's frame).
        if (PegThing* parent = root->getParent())
        {
            // The area it covered is in that redraw however little else is.
            parent->invalidate(root->mClip);
            parent->remove(root, false);
        }
        root->destroy(root);
    }
    else
    {
        // Without the kit's queue nothing would ever delete it.
        if (PegThing* parent = root->getParent())
            parent->remove(root);
        delete root;
    }
    CUIWinSubAppScreen::postRedraw();
}

} // namespace UICKR7
