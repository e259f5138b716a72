// The shifters that stitch patterns choose through SEW_THREAD_TENSION_STRATEGY 1 to 3: each
// replaces the DEFAULT layer of the pattern's SEW_THREAD_TENSION control link with the value of
// a breakpoint table of the configuration at the pattern's scale, the step stitch by its scale
// in Y (key: scale x 6 mm), the practical and the decorative stitch by their scale in X (key:
// scale x 9 mm). A temporary tension the user set wins: nothing is published while the control
// link has a TEMP layer. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ISwcThreadTensionShifter.h"

#include <vector>

namespace SWC
{

// Breakpoints in ascending order with their values, and whether values between two
// breakpoints are interpolated or taken from the upper one.
struct SSwcBreakpointTable
{
    std::vector<double> keys;
    std::vector<double> values;
    bool interpolated = false;

    // The interval holding the key is the one that ends at the first breakpoint above it (a
    // key below the first breakpoint falls into the first interval); at or above the last
    // breakpoint the last value holds. value is left alone by an interpolated look-up below the
    // first breakpoint.
    void lookUp(double key, double& value) const;
};

class ASwcTTStitchPatternShifter : public ISwcThreadTensionShifter
{
public:
    using ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue;

    // Publishes the table's default for a changed scale of the strategy's axis; false when it
    // published nothing.
    bool notifyScaleChanged(const PARI::CParameterPtr& changed) override;
    // notifyScaleChanged with the processor's control link of the strategy's scale.
    void activate() override;
    // The table's value at the key; true.
    virtual bool getCorrespondingThreadTensionValue(double aKey, double& aValue);

protected:
    ASwcTTStitchPatternShifter(CSwcConfiguration* configuration, int scaleId, double keyPerScale);
    virtual SSwcBreakpointTable getBreakpointTable() const = 0;

private:
    int m_scaleId;
    double m_keyPerScale;
};

class CSwcTTShifterStrategyScaleYOnlyStepStitchPattern : public ASwcTTStitchPatternShifter
{
public:
    explicit CSwcTTShifterStrategyScaleYOnlyStepStitchPattern(CSwcConfiguration* configuration);

protected:
    SSwcBreakpointTable getBreakpointTable() const override;
};

class CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern : public ASwcTTStitchPatternShifter
{
public:
    explicit CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern(
        CSwcConfiguration* configuration);

    // "PracticalStitchTTShifterOffsetSB0" to "...SB9" at the keys 0 to 9.
    static SSwcBreakpointTable getPracticalTable(const CSwcConfiguration& configuration);

protected:
    SSwcBreakpointTable getBreakpointTable() const override;
};

class CSwcTTShifterStrategyDecorativeStitchPattern : public ASwcTTStitchPatternShifter
{
public:
    explicit CSwcTTShifterStrategyDecorativeStitchPattern(CSwcConfiguration* configuration);

protected:
    SSwcBreakpointTable getBreakpointTable() const override;
};

} // namespace SWC
