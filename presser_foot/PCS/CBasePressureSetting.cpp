/*
 * Computes the required pressure for one sample and guards the configuration it is computed from.
 * The variant supplies the base value and the limits through its calculation object, whose
 * "required" value is the running result that calculate changes step by step. The thickness table
 * adds its correction in between, and only the smoothing buffer carries results from one sample to
 * the next. The table's lookup relies on the ascending order that checkConfiguration enforces when
 * the configuration is read.
 */
#include "presser_foot/PCS/CBasePressureSetting.h"

#include "presser_foot/PCSI/CPressureSettingInput.h"
#include "presser_foot/PCSI/CPressureSettingResult.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace PCS
{

namespace
{
// Stream formatting keeps the refusal text short: 2.5 gives "2.5", where std::to_string would give
// "2.500000".
std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
} // namespace

int32_t CBasePressureSetting::toPressure(double value)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

void CBasePressureSetting::CBaseConfig::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PressureMin", pressureMin);
    SERI::declare(context, "PressureMax", pressureMax);
    SERI::declare(context, "SmoothingCount", smoothingCount);
}

std::string CBasePressureSetting::CBaseConfig::check() const
{
    // The average needs the newest value in the buffer.
    if (smoothingCount < 1)
        return "SmoothingCount " + std::to_string(smoothingCount) + " is below 1";
    return {};
}

void CBasePressureSetting::CThicknessCorrection::CThicknToPressurePoint::serializeAttributes(
    SERI::ISerContext& context)
{
    SERI::declare(context, "FabThickn", fabThickn);
    SERI::declare(context, "PressureCorr", pressureCorr);
}

void CBasePressureSetting::CThicknessCorrection::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ThicknessCorrList", m_points, this);
}

// The new point belongs to the caller; any other type name gives null.
SERI::IComplexType* CBasePressureSetting::CThicknessCorrection::create(const std::string& name)
{
    return name == CThicknToPressurePoint::className ? new CThicknToPressurePoint() : nullptr;
}

std::string CBasePressureSetting::CThicknessCorrection::check() const
{
    // The lookup does not sort: a point below the one before it would give wrong corrections.
    for (size_t i = 1; i < m_points.size(); ++i)
    {
        const float before = m_points[i - 1]->fabThickn;
        const float here = m_points[i]->fabThickn;
        // Written as a negated comparison so that a NaN thickness is refused as well. Equal
        // thicknesses pass. The number in the text counts from 1: for 1, 3, 2 mm it names point 3.
        if (!(here >= before))
            return "ThicknessCorrList point " + std::to_string(i + 1) + " FabThickn " +
                   number(here) + " is below the point before it, " + number(before);
    }
    return {};
}

int32_t CBasePressureSetting::CThicknessCorrection::lookup(float thickness) const
{
    if (m_points.size() < 2)
        return 0;
    const CThicknToPressurePoint* lo = nullptr;
    const CThicknToPressurePoint* hi = nullptr;
    // Leaves lo at the last point not above the thickness and hi at the first one above it. Of
    // several points with the same thickness, the last therefore applies from that thickness on,
    // which makes a step in the curve.
    for (const auto& point : m_points)
    {
        if (point->fabThickn <= thickness)
            lo = point.get();
        else if (hi == nullptr)
            hi = point.get();
    }
    if (lo == nullptr)
        return hi->pressureCorr;
    if (hi == nullptr)
        return lo->pressureCorr;
    const float span = hi->fabThickn - lo->fabThickn;
    if (span == 0.0f)
        return lo->pressureCorr;
    const float share = (thickness - lo->fabThickn) / span;
    // The difference is taken in 64 bits because two 32-bit corrections can lie further apart than
    // 32 bits hold. Between (1 mm, 100) and (3 mm, 500), a thickness of 2 mm gives a share of 0.5,
    // a step of 200 and a correction of 300.
    const float step =
        static_cast<float>(static_cast<int64_t>(hi->pressureCorr) - lo->pressureCorr) * share;
    return toPressure(static_cast<double>(lo->pressureCorr) + std::trunc(step));
}

CBasePressureSetting::CBasePressureSetting()
    : m_baseConfig(std::make_unique<CBaseConfig>(&getSharedConfig())),
      m_thicknessCorrection(std::make_unique<CThicknessCorrection>())
{
}

CBasePressureSetting::~CBasePressureSetting() = default;

void CBasePressureSetting::setVariant(CBasePCSConfig* strategyConfig, CBaseStrategy* calculation)
{
    m_strategyConfig = strategyConfig;
    m_calculation = calculation;
}

void CBasePressureSetting::serializeAttributes(SERI::ISerContext& context)
{
    TCSI_ASSERT(m_strategyConfig != nullptr);
    CBasePCSStrategy::serializeAttributes(context);
    SERI::declare(context, "BaseConfig", *m_baseConfig);
    SERI::declare(context, "ThicknessCorrection", *m_thicknessCorrection);
    SERI::declare(context, "Strategy", *m_strategyConfig);
}

std::string CBasePressureSetting::checkConfiguration() const
{
    // The first refusal found is the one reported; later checks run only while the text is empty.
    std::string refusal = CBasePCSStrategy::checkConfiguration();
    if (refusal.empty())
        refusal = m_baseConfig->check();
    if (refusal.empty())
        refusal = m_thicknessCorrection->check();
    return refusal;
}

void CBasePressureSetting::initialize(SYMI::CStepTokenPtr token)
{
    CBasePCSStrategy::initialize(std::move(token));
    m_calculation->resetToMinimum();
}

void CBasePressureSetting::start()
{
    CBasePCSStrategy::start();
    // Without this the first averages of a new run would still contain pressures from the previous
    // one.
    m_smoothing.clear();
    m_calculation->resetToMinimum();
}

bool CBasePressureSetting::calculate(const PCSI::CPressureSettingInput& input,
                                     PCSI::CPressureSettingResult& result)
{
    CBaseStrategy& calculation = *m_calculation;
    calculation.setNominal(input.nominalPressure);
    calculation.applyBase();
    calculation.observeThickness(input.calculatedThickness, input.speed);
    calculation.addCorrection(m_thicknessCorrection->lookup(input.steadyThickness));
    // Limiting comes after the correction, so that the correction cannot carry the pressure past
    // the variant's limits, and before the buffer, so that only limited values are averaged.
    calculation.limitRequired();
    m_smoothing.push_back(calculation.getRequired());
    // Loops because a smaller SmoothingCount can leave several values too many. The newest value
    // always stays, which keeps the divisor below from being 0.
    while (static_cast<int64_t>(m_smoothing.size()) > m_baseConfig->smoothingCount &&
           m_smoothing.size() > 1)
        m_smoothing.pop_front();
    int64_t sum = 0;
    for (int32_t value : m_smoothing)
        sum += value;
    // With a count of 3, the values 9000, 10000 and 11000 give 10000. The buffer keeps the
    // unaveraged values, so an average never feeds into the next one.
    calculation.setRequired(static_cast<int32_t>(sum / static_cast<int64_t>(m_smoothing.size())));
    result.requiredPressure = calculation.getRequired();
    return true;
}

} // namespace PCS
