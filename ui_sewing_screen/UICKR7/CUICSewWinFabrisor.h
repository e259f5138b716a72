// The fabric advisor's dialog as the sewing screen builds it: three cards of one deck on the
// advisor's page model. Page 0 lists the fabrics, three per row under the light, medium and heavy
// headings, nine at a time; page 1 the chosen fabric's techniques; page 2 the recommendation of
// the chosen technique (stitch, needle, presser foot and its alternatives, the help page, which
// the knobs scroll while it shows) with OK, which applies the technique and closes. Escape closes
// on every page without applying; the back keys step one page back and keep the choices.
//
// Each opening builds a new tree from the table in CUICSewWinFabrisorLayout.cpp, bound to the
// fabric advisor; the sewing frame registers the factory while the sewing sub-application is
// active. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_subapps/UICSew/IUICSewWinFabrisor.h"

namespace UICKR7
{

class CUICSewWinFabrisor : public UICSew::IUICSewWinFabrisor
{
public:
    class CFactory : public UICSew::IUICSewWinFabrisor::IFactory
    {
    public:
        // The dialog as a local object: opened, run, destroyed when it has ended.
        void executeDialog(UICSew::CUICSewFabrisor* fabrisor) override;
    };

    // Rows of the table the build refers to after the tree is made.
    static constexpr int HELP_FORWARD_ROW = 46;
    static constexpr int HELP_BACK_ROW = 47;
    static constexpr int HELP_PAGE_ROW = 54;
    // The knobs that scroll the help page, and their turn over the whole page.
    static constexpr int16_t KNOB_1 = 1;
    static constexpr int16_t KNOB_2 = 2;
    static constexpr float KNOB_ROTATION = 720.0F;

    explicit CUICSewWinFabrisor(UICSew::CUICSewFabrisor* fabrisor)
        : UICSew::IUICSewWinFabrisor(fabrisor)
    {
    }

    UIF::CUIFWidget* createLayout() override;

    static const CWindowLayout& layout();
};

} // namespace UICKR7
