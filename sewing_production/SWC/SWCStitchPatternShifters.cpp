/*
 * Turns a stitch pattern's scale into a default thread tension. A scale change enters through
 * notifyScaleChanged, directly or by way of activate; the scale becomes a key, the key is looked
 * up in a breakpoint table, and a changed copy of the tension control link goes back to the
 * processor. The concrete classes supply only the scale id, the factor and the table. Tables are
 * built from the configuration at each look-up, so a changed offset counts from the next scale
 * notification on.
 */
#include "sewing_production/SWC/SWCStitchPatternShifters.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/SWCAccess.h"

namespace SWC
{

// Finds the first breakpoint strictly above the key and leaves the value between it and its
// predecessor to interpolateBreakpoints. With the keys 0, 0.3, 0.5, 1.0, 1.5 and so on, a key of
// 1.2 stops at 1.5 and uses the interval from 1.0 to 1.5.
void SSwcBreakpointTable::lookUp(double key, double& value) const
{
    const size_t n = keys.size();
    // An interval needs two breakpoints, and each key needs its value. Otherwise value stays as
    // the caller set it.
    if (n < 2 || values.size() != n)
        return;
    size_t upper = 0;
    // A key equal to a breakpoint moves on to the next one, so it belongs to the interval that
    // begins there.
    while (upper < n && !(keys[upper] > key))
        ++upper;
    // No breakpoint lies above the key, so there is no interval to use and keys[upper] would be
    // out of range.
    if (upper == n)
    {
        value = values[n - 1];
        return;
    }
    // Keeps upper - 1 a valid index for a key below the first breakpoint.
    if (upper == 0)
        upper = 1;
    ISwcThreadTensionShifter::interpolateBreakpoints(
        keys[upper - 1], key, keys[upper], values[upper - 1], value, values[upper], interpolated);
}

ASwcTTStitchPatternShifter::ASwcTTStitchPatternShifter(CSwcConfiguration* configuration,
                                                       int scaleId, double keyPerScale)
    : ISwcThreadTensionShifter(configuration), m_scaleId(scaleId), m_keyPerScale(keyPerScale)
{
}

// Checks first that there is a tension link, that no TEMP value is set and that the change
// concerns this strategy's scale with a readable value. Only then is anything written.
bool ASwcTTStitchPatternShifter::notifyScaleChanged(const PARI::CParameterPtr& changed)
{
    USP::IProcessor* processor = getUspProcessor();
    const PARI::CParameterPtr tension =
        processor->getControlLinkParameter(PARI::SEW_THREAD_TENSION);
    if (tension.isNull())
        return false;
    // The change is made on a clone, so the processor's own link is altered only through
    // setControlLinkValue.
    const PARI::CParameterPtr copy(PARI::CParameter::clone(tension.get()));
    if (copy->isLayerSet(PARI::TEMP))
        return false;
    double scale = 0.0;
    if (PARI::CParameter::getIdOf(changed) != m_scaleId || !getEffectiveValue(changed, scale))
        return false;
    double value = 0.0;
    // The factor turns the scale into the table's key: a scale of 0.5 gives 3.0 with the factor 6
    // and 4.5 with the factor 9.
    getCorrespondingThreadTensionValue(scale * m_keyPerScale, value);
    copy->setDefaultValue(new PARI::CVariant(static_cast<float>(value)));
    static_cast<void>(processor->setControlLinkValue(copy, true, true, true, PARI::DEFAULT));
    return true;
}

void ASwcTTStitchPatternShifter::activate()
{
    // Applies the present scale at once, so a newly chosen strategy does not have to wait for the
    // next scale change.
    static_cast<void>(notifyScaleChanged(getUspProcessor()->getControlLinkParameter(m_scaleId)));
}

bool ASwcTTStitchPatternShifter::getCorrespondingThreadTensionValue(double aKey, double& aValue)
{
    // Virtual, so a subclass can replace the whole look-up and not just the table.
    getBreakpointTable().lookUp(aKey, aValue);
    return true;
}

CSwcTTShifterStrategyScaleYOnlyStepStitchPattern::CSwcTTShifterStrategyScaleYOnlyStepStitchPattern(
    CSwcConfiguration* configuration)
    : ASwcTTStitchPatternShifter(configuration, PARI::SEW_SCALE_Y, 6.0)
{
}

SSwcBreakpointTable CSwcTTShifterStrategyScaleYOnlyStepStitchPattern::getBreakpointTable() const
{
    const CSwcConfiguration& c = *getConfiguration();
    // The breakpoints are unevenly spaced, closer together at small keys; keys and values must
    // stay equal in number and order, or lookUp pairs them wrongly or refuses the table.
    return {{0.0, 0.3, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0},
            {c.getStepStitchTTShifterOffsetSL0_0(), c.getStepStitchTTShifterOffsetSL0_3(),
             c.getStepStitchTTShifterOffsetSL0_5(), c.getStepStitchTTShifterOffsetSL1_0(),
             c.getStepStitchTTShifterOffsetSL1_5(), c.getStepStitchTTShifterOffsetSL2_0(),
             c.getStepStitchTTShifterOffsetSL2_5(), c.getStepStitchTTShifterOffsetSL3_0(),
             c.getStepStitchTTShifterOffsetSL4_0(), c.getStepStitchTTShifterOffsetSL5_0(),
             c.getStepStitchTTShifterOffsetSL6_0()},
            c.getStepStitchTTShifterOffsetInterpolated()};
}

CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern::
    CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern(CSwcConfiguration* configuration)
    : ASwcTTStitchPatternShifter(configuration, PARI::SEW_SCALE_X, 9.0)
{
}

SSwcBreakpointTable
CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern::getPracticalTable(const CSwcConfiguration& c)
{
    // A scale of 0.5 gives the key 4.5, between SB4 and SB5; a scale of 1 or more gives SB9.
    return {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
            {c.getPracticalStitchTTShifterOffsetSB0(), c.getPracticalStitchTTShifterOffsetSB1(),
             c.getPracticalStitchTTShifterOffsetSB2(), c.getPracticalStitchTTShifterOffsetSB3(),
             c.getPracticalStitchTTShifterOffsetSB4(), c.getPracticalStitchTTShifterOffsetSB5(),
             c.getPracticalStitchTTShifterOffsetSB6(), c.getPracticalStitchTTShifterOffsetSB7(),
             c.getPracticalStitchTTShifterOffsetSB8(), c.getPracticalStitchTTShifterOffsetSB9()},
            c.getPracticalStitchTTShifterOffsetInterpolated()};
}

SSwcBreakpointTable
CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern::getBreakpointTable() const
{
    // The table itself is static and public, so it can be had from a configuration without a
    // shifter object.
    return getPracticalTable(*getConfiguration());
}

CSwcTTShifterStrategyDecorativeStitchPattern::CSwcTTShifterStrategyDecorativeStitchPattern(
    CSwcConfiguration* configuration)
    : ASwcTTStitchPatternShifter(configuration, PARI::SEW_SCALE_X, 9.0)
{
}

SSwcBreakpointTable CSwcTTShifterStrategyDecorativeStitchPattern::getBreakpointTable() const
{
    const CSwcConfiguration& c = *getConfiguration();
    // Same keys as the practical table but with offsets and an interpolation switch of its own, so
    // the two can be tuned apart.
    return {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
            {c.getDecorativeStitchTTShifterOffsetSB0(), c.getDecorativeStitchTTShifterOffsetSB1(),
             c.getDecorativeStitchTTShifterOffsetSB2(), c.getDecorativeStitchTTShifterOffsetSB3(),
             c.getDecorativeStitchTTShifterOffsetSB4(), c.getDecorativeStitchTTShifterOffsetSB5(),
             c.getDecorativeStitchTTShifterOffsetSB6(), c.getDecorativeStitchTTShifterOffsetSB7(),
             c.getDecorativeStitchTTShifterOffsetSB8(), c.getDecorativeStitchTTShifterOffsetSB9()},
            c.getDecorativeStitchTTShifterOffsetInterpolated()};
}

} // namespace SWC
