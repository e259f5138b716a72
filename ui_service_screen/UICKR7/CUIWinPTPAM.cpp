/*
 * Keeps the owner passed at construction and fetches the touch calibration from it at each call,
 * so no copy can go stale; build only checks its parent.
 */
#include "ui_service_screen/UICKR7/CUIWinPTPAM.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CUISubAppService.h"

namespace UICKR7
{

CUIWinPTPAM::CUIWinPTPAM(CUISubAppService* owner) : UICSrc::CUICSrcWinService(owner)
{
    m_owner = owner;
}

void CUIWinPTPAM::build(PegThing* parent)
{
    TCSI_ASSERT_TEXT(parent != nullptr, "production-test window built without a parent");
}

UIF::IUIFActionCB* CUIWinPTPAM::getActionCalibrateTouch() const
{
    return m_owner->getActionCalibrateTouch();
}

} // namespace UICKR7
