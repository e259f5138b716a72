// The stitch production's observer of the needle position X: when the needle moves sideways it
// has the facade check the position against the allowed needle-bar ranges. Until the needle
// axis reports its position the observer holds nothing but the facade.
//
// Made by the facade; runs on the sewing controller thread.
#pragma once

#include "sewing_control/SWC/ASwcObject.h"

namespace SWC
{

class ISewingController;

class CSwcNeedlePositionXObserver : public ASwcObject
{
public:
    // A null facade is a broken invariant.
    explicit CSwcNeedlePositionXObserver(ISewingController* controller);

    // The needle stands at the position (mm): the facade checks it.
    void onPositionChanged(double position);

private:
    ISewingController* m_controller;
};

} // namespace SWC
