// The setup window's build and close over the window builder; see the header. Window thread.
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/UICKR7/CWindowTree.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

#include <utility>

namespace UICKR7
{

// Builds, closes and answers questions about one widget tree, with the root pointer as the only
// sign that it exists: build sets it, close clears it, and the page deck lookup tests it.
// Construction just stores the owner, which is asked for its calibration action afresh on each
// query. The two visit methods work as a pair through a stored calibration count.
CUIWinSetup::CUIWinSetup(CUISubAppSetup* owner) : UICStp::CUICStpWinSetup(owner)
{
    TCSI_ASSERT_TEXT(owner != nullptr, "setup window without an owner");
    m_owner = owner;
}

CUIWinSetup::~CUIWinSetup() = default;

void CUIWinSetup::build(PegThing* parent)
{
    TCSI_ASSERT_TEXT(parent != nullptr, "setup window built without a parent");
    // Attaching again would overwrite the root pointer and leave close unable to reach the first
    // tree.
    if (m_root != nullptr)
    {
        CUIWinSubAppScreen::postRedraw();
        return;
    }
    m_root = CWindowTree::attach(CUIWinSetupLayout::layout(), *this, parent);
}

void CUIWinSetup::close()
{
    // The exchange clears the member before the detach runs, so a repeated close does nothing.
    if (m_root != nullptr)
        CWindowTree::detach(std::exchange(m_root, nullptr));
}

CUIActionCalibrateTouch* CUIWinSetup::calibration() const
{
    return m_owner->getActionCalibrateTouch();
}

UIF::IUIFActionCB* CUIWinSetup::getActionCalibrateTouch() const
{
    return calibration();
}

UIF::CUIFCardDeck* CUIWinSetup::getPageDeck() const
{
    if (m_root == nullptr)
        return nullptr;
    // The widgets in build order are the table's rows, whichever cards the decks show.
    const std::vector<UIF::CUIFWidget*> widgets = CWindowDump::widgets(m_root);
    // Rows count from 1 and the vector from 0, so row 6 is element 5.
    return dynamic_cast<UIF::CUIFCardDeck*>(
        widgets.at(static_cast<size_t>(CUIWinSetupLayout::PageDeckRow - 1)));
}

void CUIWinSetup::beginTouchCalibrationVisit()
{
    const CUIActionCalibrateTouch* action = calibration();
    m_calibrationsBeforeVisit = action != nullptr ? action->getCalibrationCount() : 0;
}

bool CUIWinSetup::isTouchCalibratedThisVisit() const
{
    const CUIActionCalibrateTouch* action = calibration();
    // The count alone would accept a failed attempt, the outcome alone an earlier visit's success:
    // starting at 3, a success needs count 4.
    return action != nullptr && action->getCalibrationCount() > m_calibrationsBeforeVisit &&
           action->getOutcome() == CUIActionCalibrateTouch::EOutcome::eSucceeded;
}

} // namespace UICKR7
