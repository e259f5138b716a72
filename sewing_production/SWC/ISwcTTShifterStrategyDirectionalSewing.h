// The interface of the directional-sewing strategies: at most one is current and sets the
// thread-tension axis's emphasis from the sewing direction (SEW_PATTERN_ORIENTATION_ANGLE, in
// degrees). Each concrete strategy is also a serialisable class whose name names its stored
// table; none has serialised attributes. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ISwcThreadTensionStrategy.h"

#include <cstdint>

namespace SWC
{

class ISwcTTShifterStrategyDirectionalSewing : public ISwcThreadTensionStrategy
{
public:
    // A null configuration is a broken invariant.
    explicit ISwcTTShifterStrategyDirectionalSewing(CSwcConfiguration* configuration);

    // Does nothing: a directional strategy that follows the scale says so itself.
    bool notifyScaleChanged(const PARI::CParameterPtr& changed) override;

    // Has storage load the strategy's tables.
    virtual bool loadTables() = 0;
    using ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue;
    virtual void getCorrespondingThreadTensionValue(double aKey, double& aValue) = 0;
    virtual const char* getName() const = 0;
    virtual uint16_t getObjectId() const { return m_objectId; }
    // The effective value of the angle parameter, in degrees.
    virtual void notifyOrientationChanged(const PARI::CParameterPtr& angle) = 0;
    virtual void setObjectId(uint16_t id) { m_objectId = id; }

private:
    uint16_t m_objectId = 1;
};

} // namespace SWC
