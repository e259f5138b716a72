// The pattern's scale limits. The permitted scale is not stored: it follows from the machine's
// X range, the range that can really be sewn, the pattern's own extent and its restriction
// properties. The machine's SEW_SCALE_X input ranges over fractions of the machine width, the
// pattern's own SEW_PATTERN_SCALE_X over multiples of its design width; designScaleFactorX is
// the factor between the two (Y alike, from the published reference measure). Also the
// narrowing of the own scale properties to what the actions allow, and the withdrawal of a
// securing-stitch request. Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/USP/USPParameterValues.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace USP
{

namespace pattern_scale
{

// Bounds of the pattern's own scale, as multiples of its design size; applyScaleRestrictions cuts
// the range that the actions allow to them.
constexpr double kPatternDesignMin = 0.0;
constexpr double kPatternDesignMax = 100.0;
constexpr int kPatternErrorActionsX = 15;
constexpr int kPatternErrorActionsY = 16;
constexpr int kPatternErrorMachineRangeX = 17;
constexpr int kPatternErrorFatalX = 20;
constexpr int kPatternErrorFatalY = 21;

} // namespace pattern_scale

using namespace pattern_scale;

// Withdraws the request by sending the owner a changed copy instead of writing the property here;
// without the property, a copy or an owner it does nothing.
void CPattern::checkSecuringStitches()
{
    if (!hasProperty(PARI::SEW_INSERT_SECURING_STITCHES))
    {
        return;
    }
    PARI::CParameterHandle copy;
    getOwnPropertyCopy(copy, PARI::SEW_INSERT_SECURING_STITCHES);
    if (copy.isNull() || m_owner == nullptr)
    {
        return;
    }
    copy->setTempValue(new PARI::CVariant(false));
    (void)m_owner->changeControlLinkValue(PARI::CParameterPtr(copy.get()), true, true, -1, -1, -1);
}

// Works through X, then Y, and narrows each own scale property only after both checks of that axis
// pass. A failure on Y therefore returns false with X already narrowed.
bool CPattern::applyScaleRestrictions()
{
    struct Axis
    {
        bool inX;
        int actionsError;
        const char* actionsInfo;
        int fatalError;
        int propertyId;
    };
    const Axis axes[] = {
        {true, kPatternErrorActionsX, "ScaleMinActionsX > ScaleMaxActionsX", kPatternErrorFatalX,
         PARI::SEW_PATTERN_SCALE_X},
        {false, kPatternErrorActionsY, "ScaleMinActionsY > ScaleMaxActionsY", kPatternErrorFatalY,
         PARI::SEW_PATTERN_SCALE_Y},
    };
    for (const Axis& axis : axes)
    {
        // A pattern referenced in X takes its Y from the referenced elements.
        if (!axis.inX && hasReferenceX())
        {
            return true;
        }
        double actionsMin = kPatternDesignMin;
        double actionsMax = kPatternDesignMax;
        if (axis.inX)
        {
            computeRangeX(actionsMin, actionsMax);
        }
        else
        {
            computeRangeY(actionsMin, actionsMax);
        }
        if (actionsMin > actionsMax)
        {
            getErrorHandler().error(axis.actionsError, axis.actionsInfo);
            return false;
        }
        // Actions that allow 0.5 to 120 give 0.5 to 100. Actions that allow 120 to 150 pass the
        // first check but give 120 > 100 here, which is the fatal error.
        const double scaleMin = std::max(kPatternDesignMin, actionsMin);
        const double scaleMax = std::min(kPatternDesignMax, actionsMax);
        if (scaleMin > scaleMax)
        {
            getErrorHandler().error(axis.fatalError, "ScaleMin > ScaleMax");
            return false;
        }
        restrictPropertyLimits(static_cast<float>(scaleMin), static_cast<float>(scaleMax),
                               axis.propertyId);
    }
    return true;
}

// X goes first, and a failure there returns before Y is computed, so the Y factor and limits keep
// their earlier values.
bool CPattern::updateScaleRanges()
{
    return updateScaleRangeX() && updateScaleRangeY();
}

// Derives the X limits as fractions of the machine width wA, then writes them in two scales:
// multiplied by m_designScaleFactorX on the SEW_PATTERN_SCALE_X output, unmultiplied on the
// SEW_SCALE_X input. Returns true without touching anything when the pattern is neither in
// combination mode nor referenced in X.
bool CPattern::updateScaleRangeX()
{
    if (!isCombinationMode() && !hasReferenceX())
    {
        return true;
    }
    double machineMin = 0.0;
    double machineMax = 0.0;
    double sewableMin = 0.0;
    double sewableMax = 0.0;
    if (!checkMachineRangeX(machineMin, machineMax) || !checkSewableRange(sewableMin, sewableMax))
    {
        return false;
    }
    const double wA = machineMax - machineMin;
    const double wB = sewableMax - sewableMin;
    if (wA < 0.0 || wB < 0.0)
    {
        return false;
    }
    // Every limit is a fraction of the machine width: without width there is nothing to scale
    // against.
    if (wA == 0.0)
    {
        std::string path;
        getElementPath(path);
        getErrorHandler().error(kPatternErrorMachineRangeX, PARI::SEW_MACHINE_RANGE_X,
                                path.c_str());
        return false;
    }

    // The bounding box width serves only while SEW_PATTERN_INITIAL_WIDTH has no value to replace
    // it.
    double wP = m_boundingRect.getWidth();
    PARI::CParameterHandle initialWidth;
    getOwnProperty(initialWidth, PARI::SEW_PATTERN_INITIAL_WIDTH);
    values::effectiveNumber(initialWidth, wP);

    PARI::CParameterHandle ownScale;
    getOwnProperty(ownScale, PARI::SEW_PATTERN_SCALE_X);
    if (ownScale.isNull())
    {
        TCSI_FAIL("pattern without own SEW_PATTERN_SCALE_X");
    }
    double minS = values::numberOr(ownScale->getMin(), 0.0);
    double maxS = values::numberOr(ownScale->getMax(), 0.0);
    // Taken before rounding, so that the smallest sewn width does not carry the rounding error of
    // the scale.
    const double minW = wP * minS;
    minS = values::roundedScale(minS);
    maxS = values::roundedScale(maxS);

    // A fixed scale sews exactly the pattern width: published as the restriction.
    if (minS == maxS && !hasProperty(PARI::SEW_SCALE_X_RESTRICTION))
    {
        const int type = PARI::CParameterKeyTable::getTypeById(
            static_cast<int16_t>(PARI::SEW_SCALE_X_RESTRICTION));
        const auto width = static_cast<float>(wP);
        PARI::CParameterHandle fixed(
            new PARI::CParameter(PARI::SEW_SCALE_X_RESTRICTION, new PARI::CVariant(width, type),
                                 new PARI::CVariant(width, type), new PARI::CVariant(width, type)));
        // Added before the restriction is read back below, so a fixed scale already limits this
        // same pass: a width of 4 on a machine width of 10 pins both limits to 0.4 if the sewable
        // range allows it.
        addStateOutputLink(PARI::SEW_SCALE_X_RESTRICTION, new CControlLink(fixed));
    }

    double lo = 0.0;
    double hi = 0.0;
    // A sewable range without real width leaves both limits at 0. Otherwise, with a machine width
    // of 10, a sewable width of 8, a pattern width of 4 and an own minimum of 0.5, hi is 8 / 10 =
    // 0.8 and lo is 4 * 0.5 / 10 = 0.2.
    if (std::fabs(wB) > values::kScaleStep)
    {
        hi = values::roundedScale(wB / wA);
        lo = values::roundedScale(minW / wA);
        lo = std::max(lo, 0.0);
        hi = std::min(hi, 1.0);
        if (lo > hi)
        {
            lo = hi;
        }
    }

    double restrictionLo = 0.0;
    double restrictionHi = wA;
    IOperandPtr restriction;
    getStateOutputOperand(restriction, PARI::SEW_SCALE_X_RESTRICTION);
    const PARI::CParameterHandle restrictionParameter = values::linkParameter(restriction);
    if (determineParameterLimits(restrictionLo, restrictionHi,
                                 PARI::CParameterPtr(restrictionParameter.get())) &&
        wA > 0.0)
    {
        // The restriction is given as widths, so it must be divided by the machine width before it
        // can be compared with lo and hi. It can only tighten them.
        restrictionLo /= wA;
        restrictionHi /= wA;
        lo = std::max(lo, restrictionLo);
        if (restrictionHi < hi)
        {
            hi = restrictionHi;
        }
    }
    // A restriction beyond the sewable range must not leave inverted limits.
    if (lo > hi)
    {
        lo = hi;
    }

    // From here wP may be the SEW_PATTERN_EXTREMA_X value, so the factor can rest on another width
    // than minW did. With wA 10 and wP 4 it is 2.5, which turns limits of 0.2 to 0.8 into 0.5 to
    // 2.0 on the pattern's own scale.
    PARI::CParameterHandle extrema;
    getOwnProperty(extrema, PARI::SEW_PATTERN_EXTREMA_X);
    values::effectiveNumber(extrema, wP);
    m_designScaleFactorX = wP > 0.0 ? wA / wP : 1.0;

    IOperandPtr output;
    getStateOutputOperand(output, PARI::SEW_PATTERN_SCALE_X);
    const PARI::CParameterHandle outputParameter = values::linkParameter(output);
    double current = 0.0;
    // Without a value on the output no limits are written, though the factor has been updated.
    // With one, the input link must exist, so createScaleControlLinks has to run first.
    if (values::effectiveNumber(outputParameter, current))
    {
        values::setDynamicLimits(*outputParameter, lo * m_designScaleFactorX,
                                 hi * m_designScaleFactorX);
        IOperandPtr input;
        getControlInputOperand(input, PARI::SEW_SCALE_X);
        const PARI::CParameterHandle inputParameter = values::linkParameter(input);
        if (inputParameter.isNull())
        {
            TCSI_FAIL("pattern without SEW_SCALE_X control input");
        }
        PARI::CParameterHandle published(PARI::CParameter::clone(inputParameter.get()));
        values::setDynamicLimits(*published, lo, hi);
        if (m_owner != nullptr)
        {
            m_owner->changeControlLinkRange(PARI::CParameterPtr(published.get()), true, false, -1,
                                            -1, -1);
        }
        values::setDynamicLimits(*inputParameter, lo, hi);
    }
    return true;
}

// Works in combination mode only. The limits rest on the own scale and the bounding box height or,
// once SEW_PATTERN_EXTREMA_Y has a value, on that extremum against the machine's upper Y limit.
bool CPattern::updateScaleRangeY()
{
    if (!isCombinationMode())
    {
        return true;
    }
    double measure = 0.0;
    getLastScaleMeasureY(measure);
    double height = m_boundingRect.getHeight();

    // Equal defaults fix the scale when there is neither an own value nor an extremum: a height of
    // 5 gives maxH 50 and a factor of 10, so both limits become 10 / 10 = 1.
    double maxS = 10.0;
    double minS = 10.0;
    PARI::CParameterHandle ownScale;
    getOwnProperty(ownScale, PARI::SEW_PATTERN_SCALE_Y);
    double value = 0.0;
    if (values::effectiveNumber(ownScale, value))
    {
        maxS = values::numberOr(ownScale->getMax(), maxS);
        minS = values::numberOr(ownScale->getMin(), minS);
    }
    double maxH = height * maxS;
    double ratio = 1.0;

    PARI::CParameterHandle extrema;
    getOwnProperty(extrema, PARI::SEW_PATTERN_EXTREMA_Y);
    double extremum = 0.0;
    if (values::effectiveNumber(extrema, extremum))
    {
        double machineMin = 0.0;
        double machineMax = 0.0;
        (void)checkMachineRangeY(machineMin, machineMax);
        double negativeMax = -100.0;
        double positiveMin = 100.0;
        double negativeMin = -0.1;
        double positiveMax = 0.1;
        const int index =
            getParent() != nullptr ? getParent()->getChildIndex(AElementPtr(this)) : -1;
        findCoordinateExtremaY(negativeMax, positiveMin, negativeMin, positiveMax, index, -1);
        const double reach = std::max(std::fabs(positiveMin), std::fabs(positiveMax));
        // The extremum relative to the reach found in the coordinates. With extremum 6, reach 3
        // and machineMax 12, the ratio is 2 and the factor below is 2, so an own maximum of 2
        // gives 2 / 2 / 2 = 0.5.
        ratio = reach > 0.0 ? extremum / reach : 1.0;
        height = extremum;
        maxH = machineMax;
    }

    m_designScaleFactorY = height > 0.0 ? maxH / height : 1.0;
    // The factor and the ratio are divisors below, and copyScalesToControlLinks divides by the
    // factor too, so neither may stay at 0 or below. A machineMax of 0 would lead to that.
    if (m_designScaleFactorY <= 0.0)
    {
        m_designScaleFactorY = 1.0;
    }
    if (ratio <= 0.0)
    {
        ratio = 1.0;
    }
    double lo = values::roundedScale(minS / m_designScaleFactorY / ratio);
    double hi = values::roundedScale(maxS / m_designScaleFactorY / ratio);

    double restrictionLo = 0.0;
    double restrictionHi = measure;
    PARI::CParameterHandle restriction;
    getOwnProperty(restriction, PARI::SEW_SCALE_Y_RESTRICTION);
    // Restriction values are in the units of the scale measure; without a positive measure they
    // cannot become fractions and are ignored. Unlike in X, the restriction comes from the own
    // property, not from the output link.
    if (determineParameterLimits(restrictionLo, restrictionHi,
                                 PARI::CParameterPtr(restriction.get())) &&
        measure > 0.0)
    {
        restrictionLo /= measure;
        restrictionHi /= measure;
        lo = std::max(lo, restrictionLo);
        if (restrictionHi < hi)
        {
            hi = restrictionHi;
        }
    }
    if (lo > hi)
    {
        lo = hi;
    }

    IOperandPtr input;
    getControlInputOperand(input, PARI::SEW_SCALE_Y);
    const PARI::CParameterHandle inputParameter = values::linkParameter(input);
    if (inputParameter.isNull())
    {
        TCSI_FAIL("pattern without SEW_SCALE_Y control input");
    }
    PARI::CParameterHandle published(PARI::CParameter::clone(inputParameter.get()));
    values::setDynamicLimits(*published, lo, hi);
    if (m_owner != nullptr)
    {
        m_owner->changeControlLinkRange(PARI::CParameterPtr(published.get()), true, false, -1, -1,
                                        -1);
    }
    values::setDynamicLimits(*inputParameter, lo, hi);
    return true;
}

} // namespace USP
