// The stitch snapshot: the stitches of the current combination as the screen shows them. This is
// the least the facade calls; each request is recorded in the call log ("SnapShot.<operation>").
//
// Made by the facade; runs on the sewing controller thread.
#pragma once

#include "sewing_control/SWC/ASwcObject.h"

namespace SWC
{

class ISewingController;

class CSwcStitchSnapShot : public ASwcObject
{
public:
    // A null facade is a broken invariant.
    explicit CSwcStitchSnapShot(ISewingController* controller);

    void requestComplete();
    void requestUpdate(int pattern, int segment, int action);
    void send();
};

} // namespace SWC
