// The screen window of a sub-application whose widgets are not part of the machine yet (the
// sewing, stitch-regulator, setup, service, production-test and embroidery windows): building it
// into the window root only asks for a redraw, and closing it after a build asks for one again.
// Its widgets take the value models of public parameters from the sub-application's cache. Each
// window is a class of a few lines over this one. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIWinAdapter.h"

class PegThing;

namespace UICI
{
class IUISubApp;
}

namespace UICKR7
{

class CUIWinSubAppScreen : public UICI::IUIWinAdapter
{
public:
    // A null sub-application is a broken invariant.
    explicit CUIWinSubAppScreen(UICI::IUISubApp* owner);

    // Shows the window under the parent; a build while shown only redraws.
    virtual void build(PegThing* parent);
    // Nothing when not shown.
    void close() override;
    // The sub-application's adapter of the id.
    UICI::CUIParamAdapter* getParameter(int id) override;

    bool isShown() const { return m_shown; }
    UICI::IUISubApp* getOwner() const { return m_owner; }

    // Posts the kit's redraw message to the presentation manager; nothing without the kit.
    static void postRedraw();

private:
    UICI::IUISubApp* m_owner;
    bool m_shown = false;
};

} // namespace UICKR7
