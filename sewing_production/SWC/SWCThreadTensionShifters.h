// The seven shifters any of which the configuration may name as the default shifter: four
// follow the needle from one stitch to the next (its stroke, unsigned or signed, in the stepped
// form, or its position), three take the configured offset by needle-bar stroke for the
// needle's stroke, the stitch's thread consumption or the pattern's scale in X. Each sets the
// thread-tension axis's offset on every notification and keeps nothing between them. Sewing
// controller thread.
#pragma once

#include "sewing_production/SWC/ISwcThreadTensionShifter.h"

namespace SWC
{

// emphasis x |old - new| / 9
class CSwcTTSUnsignedNeedleStrokeControlled : public ISwcThreadTensionShifter
{
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

// emphasis x (old - new) / 9
class CSwcTTSSignedNeedleStrokeControlled : public ISwcThreadTensionShifter
{
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

// By |old - new|: 0 up to 1 mm, 0.05 up to 2 mm, 0.075 up to 6 mm, 0.1 beyond; no emphasis.
class CSwcTTSDovkesStrategyNeedleStrokeControlled : public ISwcThreadTensionShifter
{
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

// emphasis x (new + 4.5) / 9: 0 at the left end of the needle's travel, the emphasis at the
// right.
class CSwcTTSNeedlePositionControlled : public ISwcThreadTensionShifter
{
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

class CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled : public ISwcThreadTensionShifter
{
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

class CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled : public ISwcThreadTensionShifter
{
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewThreadConsumption(float consumption) override;
};

// Only a changed SEW_SCALE_X with a value counts; its effective value is taken as the stroke.
class CSwcTTShifterEmpiricalStrategyScaleXControlled : public ISwcThreadTensionShifter
{
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    bool notifyScaleChanged(const PARI::CParameterPtr& changed) override;
};

} // namespace SWC
