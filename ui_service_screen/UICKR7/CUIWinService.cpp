// The service window's build and close over the window builder; see the header. Window thread.
#include "ui_service_screen/UICKR7/CUIWinService.h"

#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinService::CUIWinService(CUISubAppService* owner) : UICSrc::CUICSrcWinService(owner)
{
    m_owner = owner;
}

CUIWinService::~CUIWinService()
{
    close();
}

void CUIWinService::build(PegThing* parent)
{
    TCSI_ASSERT_TEXT(parent != nullptr, "service window built without a parent");
    if (m_root != nullptr)
        return;
    UIF::CUIFWidget* root = CWindowBuilder::build(CUIWinServiceLayout::layout(), *this);
    m_root = dynamic_cast<UIF::CUIFPanel*>(root);
    TCSI_ASSERT_TEXT(m_root != nullptr, "service window's root is no panel");
    // Attached last: the show actions of the cards the decks chose run now, not while building.
    parent->add(m_root, true);
}

void CUIWinService::close()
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

UIF::IUIFActionCB* CUIWinService::getActionCalibrateTouch() const
{
    return m_owner->getActionCalibrateTouch();
}

UIF::CUIFWidget* CUIWinService::getRow(int row) const
{
    if (m_root == nullptr)
        return nullptr;
    // The widgets in build order are the table's rows, whichever cards the decks show.
    return CWindowDump::widgets(m_root).at(static_cast<size_t>(row - 1));
}

UIF::CUIFCardDeck* CUIWinService::getRootDeck() const
{
    return dynamic_cast<UIF::CUIFCardDeck*>(getRow(CUIWinServiceLayout::RootDeckRow));
}

UIF::CUIFCardDeck* CUIWinService::getMenuDeck() const
{
    return dynamic_cast<UIF::CUIFCardDeck*>(getRow(CUIWinServiceLayout::MenuDeckRow));
}

UIF::CUIFCardDeck* CUIWinService::getTestDeck() const
{
    return dynamic_cast<UIF::CUIFCardDeck*>(getRow(CUIWinServiceLayout::whole().testDeckRow));
}

} // namespace UICKR7
