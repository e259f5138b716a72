// Answers whether the needle threader may be used with the attached foot where it stands. A
// named value "getParamTAV_THREADING_ALLOWED" asks; the answer is published as
// TAV_THREADING_ALLOWED: true, false, or a parameter without value when it cannot be told. It
// combines the foot's set (TAV_PRESSER_FOOT_THREADING_ALLOWED, ..._FABRIC_THICKNESS, ..._DARNING,
// TAV_PRESSER_FOOT_NAME) with the measured foot position and the foot stepper's position, each
// the last published value.
//
// A foot whose name holds "FAMILY7" may thread whenever it is lowered (stepper below the
// detection position) onto thin fabric (position at most the threading threshold); nothing
// else is told for it. Any other foot, lowered, whose darning flag agrees with what the
// position says, may thread when its set allows threading and its fabric limit is at least the
// position. Until the recognition hands over the two thresholds there is no answer but "none".
//
// Built and used on the recognition manager's thread, which its receiver belongs to.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/MSGI/CMsgValue.h"

#include <optional>

namespace PFRKR7
{

class CThreaderServer : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                        public MSGI::CMsgValue::CMsgValueReceiver
{
public:
    static constexpr const char* REQUEST_NAME = "getParamTAV_THREADING_ALLOWED";

    void setDarningFootDetectionPos(float mm) { myDarningFootDetectionPos = mm; }
    void setDarningFootThresholdWhileThreading(float mm)
    {
        myDarningFootThresholdWhileThreading = mm;
    }

    // A request runs calculateThreadingAllowed; values of other names are not for the server.
    using MSGI::CMsgValue::CMsgValueReceiver::receive;
    void receive(const MSGI::CMsgValue& message) override;

    // Reads the parameters afresh and publishes exactly one TAV_THREADING_ALLOWED.
    void calculateThreadingAllowed();
    // With a value: a parameter of that value, no limits; without: a parameter without values.
    void sendThreadingAllowed(std::optional<bool> allowed);

private:
    std::optional<float> myDarningFootDetectionPos;
    std::optional<float> myDarningFootThresholdWhileThreading;
};

} // namespace PFRKR7
