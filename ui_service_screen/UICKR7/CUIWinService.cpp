// The service window's build and close over the window builder; see the header. Window thread.
#include "ui_service_screen/UICKR7/CUIWinService.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/UICKR7/CWindowTree.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFModel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

#include <utility>

namespace UICKR7
{

CUIWinService::CUIWinService(CUISubAppService* owner) : UICSrc::CUICSrcWinService(owner)
{
    m_owner = owner;
}

CUIWinService::~CUIWinService()
{
    // Closing here, while the members and the base still exist, destroys the widgets before the
    // logic they are bound to. Within a destructor the call reaches this class's close, also for
    // an object of a derived class.
    close();
}

void CUIWinService::build(PegThing* parent)
{
    build(parent, CUIWinServiceLayout::layout());
}

void CUIWinService::build(PegThing* parent, const CWindowLayout& layout)
{
    TCSI_ASSERT_TEXT(parent != nullptr, "service window built without a parent");
    if (m_root != nullptr)
        return;
    // Attached last: the show actions of the cards the decks chose run then, not while building.
    m_root = CWindowTree::attach(layout, *this, parent);
}

void CUIWinService::close()
{
    if (m_root == nullptr)
        return;
    // The pointer is cleared before the tree is taken down, so code run by the detach sees the
    // window as not built and a nested close returns at once. The kept models go last, as widgets
    // may use them until they are deleted.
    CWindowTree::detach(std::exchange(m_root, nullptr));
    m_kept.clear();
}

void CUIWinService::keepUntilClosed(UIF::CUIFModel* model)
{
    TCSI_ASSERT_TEXT(model != nullptr && model->getRefCount() > 0,
                     "service window asked to keep a model without its maker's reference");
    // The list takes its own reference before the maker's is released: a count of 1 goes to 2 and
    // back to 1. The other order could delete the model in between.
    m_kept.emplace_back(model);
    model->release();
}

UIF::IUIFActionCB* CUIWinService::getActionCalibrateTouch() const
{
    return m_owner->getActionCalibrateTouch();
}

void CUIWinService::beginTouchCalibrationVisit()
{
    const CUIActionCalibrateTouch* action = m_owner->getActionCalibrateTouch();
    m_calibrationsBeforeVisit = action != nullptr ? action->getCalibrationCount() : 0;
}

bool CUIWinService::isTouchCalibratedThisVisit() const
{
    const CUIActionCalibrateTouch* action = m_owner->getActionCalibrateTouch();
    // The outcome alone could stem from an earlier visit, so the count must have grown too: with 2
    // stored at the start of the visit, a success counts only once the count is 3 or more.
    return action != nullptr && action->getCalibrationCount() > m_calibrationsBeforeVisit &&
           action->getOutcome() == CUIActionCalibrateTouch::EOutcome::eSucceeded;
}

std::string CUIWinService::keyLedScript(int led, bool on)
{
    return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element "
           "TYPE=\"CCmdMsg\"><Message TYPE=\"CMsgKICActivateLED\"><LEDID>" +
           std::to_string(led) + "</LEDID><Activate>" + (on ? "1" : "0") +
           "</Activate></Message></Element></Commands></CCmdComposite></OBJECT>";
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
    return m_root != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(m_root->getFirstChild()) : nullptr;
}

UIF::CUIFCardDeck* CUIWinService::getMenuDeck() const
{
    UIF::CUIFCardDeck* rootDeck = getRootDeck();
    return rootDeck != nullptr
               ? dynamic_cast<UIF::CUIFCardDeck*>(rootDeck->getCards().at(0)->getWidget())
               : nullptr;
}

UIF::CUIFCardDeck* CUIWinService::getTestDeck() const
{
    UIF::CUIFCardDeck* rootDeck = getRootDeck();
    // Card 1 holds the test panel and not the deck itself, hence one step further down than for
    // the menu deck; a widget of another type gives null through the cast.
    return rootDeck != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(
                                     rootDeck->getCards().at(1)->getWidget()->getFirstChild())
                               : nullptr;
}

} // namespace UICKR7
