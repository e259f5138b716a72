// The sewing window's build and close over the window builder; see the header. Window thread.
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"

#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewing::CUIWinSewing(UICSew::CUICSewApp* owner) : UICSew::CUICSewWin(owner)
{
    TCSI_ASSERT_TEXT(owner != nullptr, "sewing window without an owner");
    m_owner = owner;
}

CUIWinSewing::~CUIWinSewing() = default;

void CUIWinSewing::build(PegThing* parent)
{
    TCSI_ASSERT_TEXT(parent != nullptr, "sewing window built without a parent");
    if (m_root != nullptr)
    {
        CUIWinSubAppScreen::postRedraw();
        return;
    }
    UIF::CUIFWidget* root = CWindowBuilder::build(CUIWinSewingLayout::layout(), *this);
    m_root = dynamic_cast<UIF::CUIFPanel*>(root);
    TCSI_ASSERT_TEXT(m_root != nullptr, "sewing window's root is no panel");
    parent->add(m_root, true);
}

void CUIWinSewing::close()
{
    if (m_root == nullptr)
        return;
    UIF::CUIFPanel* root = m_root;
    m_root = nullptr;
    if (PegThing::messageQueue() != nullptr && PegThing::presentation() != nullptr)
        root->destroy(root);
    else
    {
        // Without the kit's queue nothing would ever delete it.
        if (PegThing* parent = root->getParent())
            parent->remove(root);
        delete root;
    }
    CUIWinSubAppScreen::postRedraw();
}

UIF::CUIFCardDeck* CUIWinSewing::getPageStack() const
{
    if (m_root == nullptr)
        return nullptr;
    // The widgets in build order are the table's rows, whichever cards the decks show.
    const std::vector<UIF::CUIFWidget*> widgets = CWindowDump::widgets(m_root);
    return dynamic_cast<UIF::CUIFCardDeck*>(
        widgets.at(static_cast<size_t>(CUIWinSewingLayout::PageStackRow - 1)));
}

} // namespace UICKR7
