// The stitch production's observer of the needle position X: while the machine stands, each
// position the needle actuator reports goes (in mm) to the facade, which checks it against the
// allowed needle-bar ranges and reports the condition "AdequateSewingTool".
//
// Made by the facade; receives on the thread that made it, the sewing controller thread.
#pragma once

#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "sewing_control/SWC/ASwcObject.h"

namespace SWC
{

class ISewingController;

class CSwcNeedlePositionXObserver : public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedReceiver,
                                    public ASwcObject
{
public:
    // A null facade is a broken invariant.
    explicit CSwcNeedlePositionXObserver(ISewingController* controller);

    using MSGI::TMsgReceiver<NPXI::CMsgNPXStateChanged>::receive;
    // Nothing while the machine runs or for a report without a position.
    void receive(const NPXI::CMsgNPXStateChanged& message) override;

private:
    ISewingController* m_controller;
};

} // namespace SWC
