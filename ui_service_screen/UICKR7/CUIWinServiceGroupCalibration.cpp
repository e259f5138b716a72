// The calibration pages of the adjustments group and the stitch-regulator foot's firmware
// update.
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::calibration()
{
    using Layout = CUIWinServiceLayout;
    return {
        // CalibrateStartStopUnit, "6l Calibrate Start-Stop Unit"
        {Layout::testPage(78), {Layout::card()}},
        // CalibrateHookUnlockPosition, "6o Calibrate CNS"
        {Layout::testPage(87), {Layout::card()}},
        // CalibrationPresserFootPressure, "6e Calibrate Presser Foot Pressure"
        {Layout::testPage(93), {Layout::card()}},
        // CalibrationPresserFootHeight, "6e Calibrate Presser Foot Height"
        {Layout::testPage(94), {Layout::card()}},
        // ZLTFirmwareUpdate, "6o ZLT Firmware Update"
        {Layout::testPage(100), {Layout::card()}},
        // AdjustThreadTension, "6j Adjust Thread Tension"
        {Layout::testPage(102), {Layout::card()}},
        // CalibrateTTA, "6h Calibrate TTA"
        {Layout::testPage(104), {Layout::card()}},
    };
}

} // namespace UICKR7
