// The sewing window's build and close over the window builder; see the header. Window thread.
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/UICKR7/CWindowTree.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

#include <utility>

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
    m_root = CWindowTree::attach(CUIWinSewingLayout::layout(), *this, parent);
}

void CUIWinSewing::close()
{
    if (m_root != nullptr)
        CWindowTree::detach(std::exchange(m_root, nullptr));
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
