// The adjustments group (6): its menu, test sewing, and the balance, buttonhole, thread-cutter,
// test and reset pages (the calibration pages have a file of their own).
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::adjustments()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "6 Adjustments"
        {Layout::menuPage(4), {Layout::card()}},
        // "6a Test Sewing"
        {Layout::menuPage(12), {Layout::card()}},
        // TestStartStopUnit, "6m Start/Stop Unit"
        {Layout::testPage(79), {Layout::card()}},
        // TestThreadCutting, "6d Test Thread Cutter"
        {Layout::testPage(84), {Layout::card()}},
        // TestThreader, "6i Test Threader"
        {Layout::testPage(85), {Layout::card()}},
        // TestHookSwing, "6k Test Hook Swing"
        {Layout::testPage(86), {Layout::card()}},
        // AdjustmentBalance, "6b Balance Adjustment"
        {Layout::testPage(89), {Layout::card()}},
        // CalibrationButtonhole, "6c Adjustments"
        {Layout::testPage(90), {Layout::card()}},
        // ResetTension, "6f Reset Thread Tensions"
        {Layout::testPage(96), {Layout::card()}},
        // ResetToFactoryTAV, "6g Reset All Settings"
        {Layout::testPage(99), {Layout::card()}},
    };
}

} // namespace UICKR7
