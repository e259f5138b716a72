// The pages of the service window that belong to no test group: the main menu, the two
// script lists, the placeholder, the bright and dark screens and user sewing.
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::main()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "Service - Program"
        {Layout::menuPage(0), {Layout::card()}},
        // script list of "servicescripts.zip"
        {Layout::menuPage(6), {Layout::card()}},
        // second script list
        {Layout::menuPage(7), {Layout::card()}},
        // "Not Yet Implemented!"
        {Layout::menuPage(10), {Layout::card()}},
        // AVBrightscreen, bright screen
        {Layout::testPage(29), {Layout::card()}},
        // AVDarkscreen, dark screen
        {Layout::testPage(30), {Layout::card()}},
        // UserSewing, "Loading stitch program..."
        {Layout::testPage(88), {Layout::card()}},
    };
}

} // namespace UICKR7
