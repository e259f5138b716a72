// The optical foot sensor page of the signals group (4l).
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::opticalFoot()
{
    using Layout = CUIWinServiceLayout;
    return {
        // SensorButtonHoleFoot, "4l Optical Foot Sensor"
        {Layout::testPage(48), {Layout::card()}},
    };
}

} // namespace UICKR7
