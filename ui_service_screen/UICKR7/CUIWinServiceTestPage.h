// The standard service test page, which most test pages of the service window are: the title
// bar, the letter tile that starts and stops the page's test (a value button on the start/stop
// model, lit while the test runs), a note naming what is tested, OK (shown only after a pass) and
// ESC (hidden while the test runs) on the technician's confirmations, and the status line of the
// script runner. The test itself is the service script named after the page's sub-mode, which
// the service sub-application runs.
//
// A page group writes such a page as its differences and adds its own rows after the standard
// ones, numbered from CUIWinServiceTestPage::eFirstOwnRow:
//
//     CUIWinServiceTestPage::page({"5a Motoric", R"(lit menu tile "a" `SB`)",
//                                  "Stitch Width Stepping Motor"})
//
// Plain data, made while the window's layout is first made.
#pragma once

#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

#include <cstdint>

namespace UICKR7
{

class CUIWinServiceTestPage
{
public:
    // The rows of the standard page in its table.
    enum ERow
    {
        ePage = 1,
        eTitle,
        eTile,
        eNote,
        eOK,
        eESC,
        eStatus,
        eFirstOwnRow,
    };

    struct SPage
    {
        const char* title;
        // The tile's look column (a family with its letter and picture, or the compact form).
        const char* tileLook;
        const char* note;
        int16_t noteX = 12;
        int16_t noteY = 113;
    };

    // The page's table: its panel (row 1, plain, transparent) and the standard rows.
    static CUIWinServiceLayout::SPage page(const SPage& page);
};

} // namespace UICKR7
