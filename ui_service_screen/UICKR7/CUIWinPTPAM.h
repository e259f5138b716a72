// The production-test window of the service sub-application: the service window logic without a
// layout. In run mode ProductionTest the sub-application builds it in place of the service
// window, and nothing is shown: its build adds nothing to the screen and keeps no tree, so its
// close has nothing to remove. Window thread.
#pragma once

#include "ui_subapps/UICSrc/CUICSrcWinService.h"

class PegThing;

namespace UIF
{
class IUIFActionCB;
}

namespace UICKR7
{

class CUISubAppService;

class CUIWinPTPAM : public UICSrc::CUICSrcWinService
{
public:
    // The service sub-application; null ends the program through the assertion handler.
    explicit CUIWinPTPAM(CUISubAppService* owner);

    // Nothing; a null parent is a broken invariant all the same.
    void build(PegThing* parent);
    void close() override {}
    // The sub-application's touch calibration; null when it has none.
    UIF::IUIFActionCB* getActionCalibrateTouch() const;

    CUISubAppService* getOwner() const { return m_owner; }

private:
    CUISubAppService* m_owner = nullptr;
};

} // namespace UICKR7
