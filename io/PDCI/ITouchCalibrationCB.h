// The answers of a touch calibration: one per calibrated point, one for the whole calibration.
// Implemented by the user interface's calibrate-touch action, which turns each into an event of
// its own statechart; called on the touch control's thread.
#pragma once

namespace PDCI
{

class ITouchCalibrationCB
{
public:
    virtual ~ITouchCalibrationCB() = default;
    virtual void onCalibrationDone(bool success) = 0;
    virtual void onCalibrationPointDone(bool success) = 0;
};

// The touch control a pointing-device control manager offers: a calibration is started with
// the callback that gets every answer, then each target point (screen pixels) is taken, then the
// calibration is finished.
class ITouchControl
{
public:
    virtual ~ITouchControl() = default;
    virtual void finishCalibration() = 0;
    virtual void startCalibration(ITouchCalibrationCB* callback) = 0;
    virtual void calibratePoint(int x, int y) = 0;
};

} // namespace PDCI
