// What the two directional strategies share: each is a serialisable class with no attributes
// whose name names its stored table and whose object id is the directional interface's, and
// each reads the sewing angle the same way. The concrete strategy names its class and its
// tables. Sewing controller thread.
#pragma once

#include "serialisation/SERI/IComplexType.h"
#include "sewing_production/SWC/ISwcTTShifterStrategyDirectionalSewing.h"

namespace SWC
{

class ASwcTTShifterStrategyDirectionalSewing : public SERI::IComplexType,
                                               public ISwcTTShifterStrategyDirectionalSewing
{
public:
    using ISwcTTShifterStrategyDirectionalSewing::ISwcTTShifterStrategyDirectionalSewing;

    void serializeAttributes(SERI::ISerContext&) override {}
    uint16_t getObjectId() const override
    {
        return ISwcTTShifterStrategyDirectionalSewing::getObjectId();
    }
    void setObjectId(uint16_t id) override
    {
        ISwcTTShifterStrategyDirectionalSewing::setObjectId(id);
    }

protected:
    // The angle's effective value in degrees; false for an angle without a value or one that
    // is no finite number, which the strategies ignore.
    static bool getAngleDegrees(const PARI::CParameterPtr& angle, double& degrees);
};

} // namespace SWC
