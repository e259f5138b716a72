// The system-mode window's layout half: the full-screen pages that the machine shows over any
// screen while it threads, cuts, raises or lowers the presser foot or the feed dog, turns the
// hook out or in, is locked, pairs a wireless foot control or updates the stitch regulator's
// firmware, and the technician's machine-state page (sub-mode 152) with its observables,
// parameters and tracker cards. The page deck follows the logic's sub-mode model by user value;
// a sub-mode with no page leaves the root's "Mode not visually supported!" showing. Every opening
// builds a new tree from the table in CUIWinSystemModeLayout.cpp. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_utilities/UICUtil/IUIWinSystemMode.h"

namespace UICKR7
{

class CUIWinSystemMode : public UICUtil::IUIWinSystemMode
{
public:
    // The sub-modes with a page, in the order the main application flags them.
    static constexpr int SHOWN_SUB_MODES[] = {137, 138, 143, 144, 146, 147, 148,
                                              149, 150, 140, 141, 142, 151, 101};

    CUIWinSystemMode() = default;
    ~CUIWinSystemMode() override = default;

    UIF::CUIFWidget* createLayout() override;

    static const CWindowLayout& layout();
};

} // namespace UICKR7
