// The segment's scale configuration: the permitted range of its own scale factors, the matching
// dynamic limits of the machine-wide scale inputs, the fixed-width restriction output and the
// ratios between segment and machine scale. Also the narrowing of the own scale properties to
// what the actuators can do. Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/USP/USPParameterValues.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace USP
{

namespace segment_scale
{

constexpr int kErrorNotProcessable = 7;
constexpr int kErrorActuatorScaleX = 15;
constexpr int kErrorActuatorScaleY = 16;
constexpr int kErrorMachineRangeX = 17;
constexpr int kErrorFatalScaleX = 20;
constexpr int kErrorFatalScaleY = 21;

double scaleEffectiveMin(const PARI::CParameterHandle& parameter, double fallback)
{
    return values::numberOr(parameter.isNull() ? nullptr : parameter->getMin(), fallback);
}

double scaleEffectiveMax(const PARI::CParameterHandle& parameter, double fallback)
{
    return values::numberOr(parameter.isNull() ? nullptr : parameter->getMax(), fallback);
}

void reportMissingScale(AElement& element, int parameterId)
{
    std::string path;
    element.getElementPath(path);
    AElement::getErrorHandler().error(kErrorNotProcessable, parameterId, path.c_str());
}

} // namespace segment_scale

using namespace segment_scale;

// Works on a clone first: the owner receives a parameter that already carries the new limits while
// the live one behind the link still has the old ones. Without an owner only the live parameter
// changes. An input without a parameter is reported and gives false, and nothing is published.
bool CSegment::publishScaleInputLimits(int inputId, double min, double max)
{
    IOperandPtr input;
    getControlInputOperand(input, inputId);
    const PARI::CParameterHandle parameter = values::linkParameter(input);
    if (parameter.isNull())
    {
        reportMissingScale(*this, inputId);
        return false;
    }
    PARI::CParameterHandle published(PARI::CParameter::clone(parameter.get()));
    values::setDynamicLimits(*published, min, max);
    if (m_owner != nullptr)
    {
        m_owner->changeControlLinkRange(PARI::CParameterPtr(published.get()), true, false, -1, -1,
                                        -1);
    }
    values::setDynamicLimits(*parameter, min, max);
    return true;
}

bool CSegment::configureScale()
{
    return configureScaleX() && configureScaleY();
}

bool CSegment::configureScaleX()
{
    // Nothing is computed in either case, so m_scaleRatioX keeps its earlier value and the call
    // still counts as success.
    if (isCombinationMode() || hasReferenceX())
    {
        return true;
    }
    double aMin = -10000.0, aMax = 10000.0, bMin = -10000.0, bMax = 10000.0;
    if (!checkMachineRangeX(aMin, aMax) || !checkSewableRange(bMin, bMax))
    {
        return false;
    }
    double wA = aMax - aMin;
    double wB = bMax - bMin;
    if (wA < 0.0 || wB < 0.0)
    {
        return false;
    }
    AElement* parent = getParent();
    double wP = parent != nullptr ? parent->getChangeSet().getWidth() : 0.0;
    // Rounding comes before the test of wA, so a machine width that rounds to 0 is refused too and
    // never becomes the divisor of the ratios below.
    wP = values::roundedScale(wP);
    wB = values::roundedScale(wB);
    wA = values::roundedScale(wA);
    // A machine range without width leaves nothing to scale against.
    if (wA <= 0.0)
    {
        std::string path;
        getElementPath(path);
        getErrorHandler().error(kErrorMachineRangeX, PARI::SEW_MACHINE_RANGE_X, path.c_str());
        return false;
    }

    PARI::CParameterHandle own;
    getOwnProperty(own, PARI::SEW_SEGMENT_SCALE_X);
    if (own.isNull())
    {
        reportMissingScale(*this, PARI::SEW_SEGMENT_SCALE_X);
        return false;
    }
    const double sMin = values::roundedScale(scaleEffectiveMin(own, 0.0));
    const double sMax = values::roundedScale(scaleEffectiveMax(own, 1.0));
    const double minWidth = wP * sMin;

    PARI::CParameterHandle ownRestriction;
    getOwnProperty(ownRestriction, PARI::SEW_SCALE_X_RESTRICTION);
    // Equal limits leave the scale no freedom, so the width is fixed: a parent width of 50 and a
    // scale of 0.5 give 25 for all three variants. Otherwise the output is removed, so that no
    // fixed width from an earlier configuration stays behind. A restriction property of the
    // segment's own leaves the output as it is.
    if (ownRestriction.isNull())
    {
        if (sMin == sMax)
        {
            const int type = PARI::CParameterKeyTable::getTypeById(
                static_cast<int16_t>(PARI::SEW_SCALE_X_RESTRICTION));
            const auto width = static_cast<float>(wP * sMin);
            PARI::CParameterHandle fixed(new PARI::CParameter(
                PARI::SEW_SCALE_X_RESTRICTION, new PARI::CVariant(width, type),
                new PARI::CVariant(width, type), new PARI::CVariant(width, type)));
            addStateOutputLink(PARI::SEW_SCALE_X_RESTRICTION, new CControlLink(fixed));
        }
        else
        {
            removeStateOutputLink(PARI::SEW_SCALE_X_RESTRICTION);
        }
    }

    // Both ratios are shares of the machine width wA. With wA 100, wB 60 and minWidth 25 the range
    // is 0.25 to 0.6. Taking the larger of wB and minWidth keeps rMax from starting below rMin. A
    // sewable width of at most kScaleStep leaves both at 0.
    double rMin = 0.0, rMax = 0.0;
    if (std::fabs(wB) > values::kScaleStep)
    {
        rMax = values::roundedScale(std::max(wB, minWidth) / wA);
        rMin = values::roundedScale(minWidth / wA);
        rMin = std::max(rMin, 0.0);
        rMax = std::min(rMax, 1.0);
    }

    // The restriction is a width, so its limits are divided by wA: 30 to 50 on a machine width of
    // 100 narrows 0.25 to 0.6 down to 0.3 to 0.5. It is read only after the step above has added
    // or removed the output.
    double lo = 0.0, hi = wA;
    IOperandPtr restriction;
    getStateOutputOperand(restriction, PARI::SEW_SCALE_X_RESTRICTION);
    const PARI::CParameterHandle restrictionParameter = values::linkParameter(restriction);
    if (!restrictionParameter.isNull() &&
        determineParameterLimits(lo, hi, PARI::CParameterPtr(restrictionParameter.get())) &&
        wA > 0.0)
    {
        rMin = std::max(rMin, lo / wA);
        rMax = std::min(rMax, hi / wA);
    }
    // In a conflict the upper limit wins: 0.7 to 0.5 becomes 0.5 to 0.5.
    if (rMin > rMax)
    {
        rMin = rMax;
    }

    PARI::CParameterHandle extrema;
    double patternWidth = 0.0;
    if (parent != nullptr)
    {
        parent->getOwnProperty(extrema, PARI::SEW_PATTERN_EXTREMA_X);
        if (!values::effectiveNumber(extrema, patternWidth))
        {
            patternWidth = parent->getChangeSet().getWidth();
        }
    }
    // Converts machine scale to segment scale: a machine width of 100 over a pattern width of 50
    // gives 2, so machine scale 0.25 is segment scale 0.5. Without a positive pattern width the
    // ratio is 1.
    m_scaleRatioX = patternWidth > 0.0 ? wA / patternWidth : 1.0;

    if (!hasRefProperty(PARI::SEW_SEGMENT_SCALE_X))
    {
        IOperandPtr output;
        getStateOutputOperand(output, PARI::SEW_SEGMENT_SCALE_X);
        const PARI::CParameterHandle outputParameter = values::linkParameter(output);
        double value = 0.0;
        if (values::effectiveNumber(outputParameter, value))
        {
            // The segment's output takes the limits multiplied by the ratio, the machine input
            // takes them plain; both describe the same range.
            values::setDynamicLimits(*outputParameter, rMin * m_scaleRatioX, rMax * m_scaleRatioX);
            if (!publishScaleInputLimits(PARI::SEW_SCALE_X, rMin, rMax))
            {
                return false;
            }
        }
    }
    return true;
}

bool CSegment::configureScaleY()
{
    if (isCombinationMode() || hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE) ||
        hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y))
    {
        return true;
    }
    IOperandPtr output;
    getStateOutputOperand(output, PARI::SEW_SEGMENT_SCALE_Y);
    const PARI::CParameterHandle outputParameter = values::linkParameter(output);
    // In X a missing own scale property is an error; here a segment without the output simply has
    // no Y scale to configure and succeeds.
    if (outputParameter.isNull())
    {
        return true;
    }
    double m = 0.0;
    getLastScaleMeasureY(m);
    double sMax = scaleEffectiveMax(outputParameter, 1.0);
    double sMin = scaleEffectiveMin(outputParameter, 0.0);

    double negMax = -100.0, posMin = 100.0, negMin = -0.1, posMax = 0.1;
    AElement* parent = getParent();
    int index = -1;
    if (parent != nullptr)
    {
        index = parent->getChildIndex(AElementPtr(this));
    }
    findCoordinateExtremaY(negMax, posMin, negMin, posMax, 0, index);
    // The larger distance from zero on either side counts: -3 and 2 give 3. If the search leaves
    // the start values alone, the range is 0.1.
    double yRange = std::max(std::fabs(negMin), std::fabs(posMax));
    if (parent != nullptr)
    {
        PARI::CParameterHandle extrema;
        parent->getOwnProperty(extrema, PARI::SEW_PATTERN_EXTREMA_Y);
        double v = 0.0;
        if (values::effectiveNumber(extrema, v))
        {
            sMax = v;
            sMin = 0.0;
            yRange = v;
        }
    }

    // Until a reference measure is published the segment scales like the pattern: 1:1.
    m_scaleRatioY = m > 0.0 && yRange > 0.0 ? m / yRange : 1.0;
    // The ratio is positive in both cases, so it can divide. With m 4 and yRange 8 it is 0.5, and
    // segment limits of 0.2 to 0.4 become machine limits of 0.4 to 0.8. An sMax of 1 would give 2
    // and is cut to 1.
    double rMin = sMin / m_scaleRatioY;
    double rMax = sMax / m_scaleRatioY;
    if (rMax > 1.0)
    {
        rMax = 1.0;
    }
    rMin = values::roundedScale(rMin);
    rMax = values::roundedScale(rMax);

    PARI::CParameterHandle restriction;
    getOwnProperty(restriction, PARI::SEW_SCALE_Y_RESTRICTION);
    // These limits are in the unit of m; without a positive m they are ignored, which also avoids
    // a division by zero.
    double lo = 0.0, hi = m;
    if (!restriction.isNull() &&
        determineParameterLimits(lo, hi, PARI::CParameterPtr(restriction.get())) && m > 0.0)
    {
        rMin = std::max(rMin, lo / m);
        rMax = std::min(rMax, hi / m);
    }
    if (rMin > rMax)
    {
        rMin = rMax;
    }

    PARI::CParameterHandle own;
    getOwnProperty(own, PARI::SEW_SEGMENT_SCALE_Y);
    if (own.isNull())
    {
        reportMissingScale(*this, PARI::SEW_SEGMENT_SCALE_Y);
        return false;
    }
    // Multiplying by the ratio turns the machine limits back into segment scale, 0.4 to 0.8 into
    // 0.2 to 0.4, after every cut has been applied.
    values::setDynamicLimits(*own, rMin * m_scaleRatioY, rMax * m_scaleRatioY);
    return publishScaleInputLimits(PARI::SEW_SCALE_Y, rMin, rMax);
}

bool CSegment::restrictScaleLimits()
{
    if (isCombinationMode())
    {
        return true;
    }
    bool ok = true;
    // Captures ok by reference and returns only from itself, so a failure in X is remembered while
    // Y is still examined. On either error the property keeps its limits.
    const auto restrict = [this, &ok](bool inX, int error, int fatal, const char* actionsInfo,
                                      int propertyId) {
        double aMin = 0.0, aMax = 100.0;
        if (inX)
        {
            computeRangeX(aMin, aMax);
        }
        else
        {
            computeRangeY(aMin, aMax);
        }
        if (aMin > aMax)
        {
            getErrorHandler().error(error, actionsInfo);
            ok = false;
            return;
        }
        // The limits are kept within 0 to 100. An actuator range wholly outside crosses over: 120
        // to 150 gives low 120 and high 100, which is the fatal case.
        const double low = std::max(0.0, aMin);
        const double high = std::min(100.0, aMax);
        if (low > high)
        {
            getErrorHandler().error(fatal, "ScaleMinTarget > ScaleMaxTarget");
            ok = false;
            return;
        }
        restrictPropertyLimits(static_cast<float>(low), static_cast<float>(high), propertyId);
    };
    if (!hasReferenceX())
    {
        restrict(true, kErrorActuatorScaleX, kErrorFatalScaleX,
                 "ScaleMinActionsX > ScaleMaxActionsX", PARI::SEW_SEGMENT_SCALE_X);
    }
    IOperandPtr output;
    getStateOutputOperand(output, PARI::SEW_SEGMENT_SCALE_Y);
    if (!output.isNull() && !hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y))
    {
        restrict(false, kErrorActuatorScaleY, kErrorFatalScaleY,
                 "ScaleMinActionsY > ScaleMaxActionsY", PARI::SEW_SEGMENT_SCALE_Y);
    }
    return ok;
}

} // namespace USP
