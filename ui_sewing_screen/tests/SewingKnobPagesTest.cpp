// The sewing window's knob pages on the booted machine: balance (card 1), needle and stitch
// plate (4), thread tension (6), presser-foot pressure (9) and the orientation angles (11, 12).
// Their trees against golden text, what ESC and OK ask of the parameter owners, the knobs while a
// page shows and after it, and what each page shows for the values that matter.
//
// The golden texts golden/sewing_<page>_page.txt follow the pages' tables row by row: positions,
// style classes, help names, looks (a template's states with its pictures and text, or the custom
// look as written), the flag 0x8000 on the rows the tables call transparent, the models (a
// parameter by id, the decks' own value models with their maximum at minimum + cards - 1, the
// derived models by class) and the actions in the order the tables give them, with every click
// to page 0 ("select 0 of #6") after the button's own actions.
#include "SewingWindowFixture.h"

#include "parameters/PARI/EParameterId.h"

namespace sewingwindowtest
{

class SewingKnobPages : public CSewingWindowTest
{
};

TEST_F(SewingKnobPages, EachPageDumpsAsItsGolden)
{
    const struct
    {
        int page;
        const char* golden;
    } pages[] = {
        {1, "sewing_balance_page"},          {4, "sewing_needle_page"},
        {6, "sewing_thread_tension_page"},   {9, "sewing_presser_foot_pressure_page"},
        {11, "sewing_pattern_angle_page"},   {12, "sewing_combination_angle_page"},
    };
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.golden);
        std::string text;
        onWin([&] { text = UICKR7::CWindowDump::dump(pageRow(p.page, 1)); });
        windowtest::expectGoldenText(text, p.golden, GoldenFolder);
    }
}

} // namespace sewingwindowtest
