/*
 * Works out from the last published parameters whether threading is possible and publishes the
 * answer. A matching request starts the calculation, which reads every input anew, so nothing is
 * cached between requests except the two thresholds. Each input is optional, and a missing one
 * that the decision needs leaves the result empty; that empty result is published too, so a
 * request is always answered.
 */
#include "presser_foot/PFRKR7/CThreaderServer.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"

#include <string>

namespace PFRKR7
{

namespace
{

// The effective value of the last published parameter of the id, when there is one.
PARI::CVariant* lastValue(int id, PARI::CParameterPtr& keep)
{
    // The caller's keep holds the parameter while the returned pointer into it is used; the
    // callers therefore copy the value out before keep ends.
    keep = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (!PARI::CParameter::hasValue(keep, PARI::TEMP, true))
        return nullptr;
    return keep->getValue(PARI::TEMP, true);
}

std::optional<bool> lastBool(int id)
{
    PARI::CParameterPtr keep;
    const PARI::CVariant* value = lastValue(id, keep);
    return value != nullptr ? std::optional<bool>(value->getBool()) : std::nullopt;
}

std::optional<float> lastFloat(int id)
{
    PARI::CParameterPtr keep;
    const PARI::CVariant* value = lastValue(id, keep);
    return value != nullptr ? std::optional<float>(value->getFloat()) : std::nullopt;
}

std::optional<std::string> lastString(int id)
{
    PARI::CParameterPtr keep;
    const PARI::CVariant* value = lastValue(id, keep);
    if (value == nullptr || value->getType() != PARI::VT_STRING)
        return std::nullopt;
    return value->getString();
}

} // namespace

void CThreaderServer::receive(const MSGI::CMsgValue& message)
{
    if (message.getValueName() == REQUEST_NAME)
        calculateThreadingAllowed();
}

void CThreaderServer::calculateThreadingAllowed()
{
    const std::optional<bool> threadingAllowed = lastBool(PARI::TAV_PRESSER_FOOT_THREADING_ALLOWED);
    const std::optional<float> fabricLimit =
        lastFloat(PARI::TAV_PRESSER_FOOT_THREADING_ALLOWED_FABRIC_THICKNESS);
    const std::optional<float> position = lastFloat(PARI::TAV_PRESSER_FOOT_POSITION);
    const std::optional<float> stepper = lastFloat(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION);
    const std::optional<bool> darning = lastBool(PARI::TAV_PRESSER_FOOT_DARNING);
    const std::optional<std::string> name = lastString(PARI::TAV_PRESSER_FOOT_NAME);

    std::optional<bool> result;
    // Without both positions and both thresholds the foot does not count as lowered. A stepper
    // exactly at the detection position is not lowered either.
    const bool lowered = position && stepper && myDarningFootDetectionPos &&
                         myDarningFootThresholdWhileThreading &&
                         *stepper < *myDarningFootDetectionPos;
    const bool familySeven = name && name->find("FAMILY7") != std::string::npos;
    if (lowered)
    {
        const bool darningDetected = *position <= *myDarningFootThresholdWhileThreading;
        if (familySeven)
        {
            // Above the threshold the result stays empty rather than false.
            if (darningDetected)
                result = true;
        }
        else if (darning && *darning != darningDetected)
        {
            // The foot's set and the position disagree: nothing is told.
        }
        else if (fabricLimit && threadingAllowed)
        {
            // With a threading threshold of 1.0, a position of 1.5 means no darning foot; a
            // darning flag of false agrees, and a missing flag skips that check. A fabric limit of
            // 2.0 then gives true if the set allows threading, a limit of 1.2 gives false.
            result = *fabricLimit >= *position && *threadingAllowed;
        }
    }
    sendThreadingAllowed(result);
}

void CThreaderServer::sendThreadingAllowed(std::optional<bool> allowed)
{
    PARI::CVariant* value = allowed ? new PARI::CVariant(*allowed) : nullptr;
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_THREADING_ALLOWED, value)));
}

} // namespace PFRKR7
