/*
 * Takes one sample through the stage: the window classifies it, the estimator takes its foot
 * position, the variant's calculation updates the thicknesses, and the result is filled from that
 * calculation. Window and estimator read the one base configuration through plain pointers. A
 * variant has to call setVariant before the attributes are declared or a sample is calculated,
 * since both assert on what it hands over.
 */
#include "presser_foot/PCS/CBaseFabricThickness.h"

#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCSI/CFabricThicknessInput.h"
#include "presser_foot/PCSI/CFabricThicknessResult.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PCS
{

namespace
{
// Degrees the shaft turns per millisecond at one revolution per minute.
constexpr float DEGREES_PER_MS_PER_RPM = 0.006f;
} // namespace

void CBaseFabricThickness::CBaseConfig::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "DefaultElasticity", defaultElasticity);
    SERI::declare(context, "ElastAverageCount", elastAverageCount);
    SERI::declare(context, "ElastAverageCountMinimal", elastAverageCountMinimal);
    SERI::declare(context, "FeeddogAngleDownBegin", feeddogAngleDownBegin);
    SERI::declare(context, "FeeddogAngleDownEnd", feeddogAngleDownEnd);
    SERI::declare(context, "FeeddogAngleUpBegin", feeddogAngleUpBegin);
    SERI::declare(context, "FeeddogAngleUpEnd", feeddogAngleUpEnd);
    SERI::declare(context, "FeedogTimeDownUnsteady", timeDownUnsteady);
    SERI::declare(context, "FeedoTimegUpUnsteady", timeUpUnsteady);
}

std::string CBaseFabricThickness::CBaseConfig::check() const
{
    // The standard deviation divides by the number of pairs minus one.
    if (elastAverageCountMinimal < 2)
        return "ElastAverageCountMinimal " + std::to_string(elastAverageCountMinimal) +
               " is below 2";
    return {};
}

CBaseFabricThickness::CFeedDogWindow::CFeedDogWindow(const CBaseConfig* config) : m_config(config)
{
    updateEnds();
}

// With the defaults the down window runs from 275 to 90, so its end becomes 450, while the up end
// stays 220. The ends are copies and go stale when the configuration changes without this call.
void CBaseFabricThickness::CFeedDogWindow::updateEnds()
{
    const CBaseConfig& c = *m_config;
    m_downEnd = c.feeddogAngleDownEnd < c.feeddogAngleDownBegin ? c.feeddogAngleDownEnd + 360.0f
                                                                : c.feeddogAngleDownEnd;
    m_upEnd = c.feeddogAngleUpEnd < c.feeddogAngleUpBegin ? c.feeddogAngleUpEnd + 360.0f
                                                          : c.feeddogAngleUpEnd;
}

// At most one turn is added. For the window from 275 to 450 an angle of 30 becomes 390 and lies
// inside, while 200 becomes 560 and lies outside.
bool CBaseFabricThickness::CFeedDogWindow::contains(float angle, float start, float end)
{
    if (angle < start)
        angle += 360.0f;
    return angle >= start && angle <= end;
}

bool CBaseFabricThickness::CFeedDogWindow::classify(int32_t speed, float shaftAngle, bool speedFlag)
{
    m_inWindow = false;
    m_isUp = false;
    // isUp stays false here, which is what makes a flagged sample count as down.
    if (speedFlag)
    {
        m_inWindow = true;
        return true;
    }
    const CBaseConfig& c = *m_config;
    const float turn = static_cast<float>(speed) * DEGREES_PER_MS_PER_RPM;
    // At speed 1000 the shaft turns 6 degrees per millisecond, so the default 15 ms move the down
    // start from 275 to 365: 10 degrees, taken as 370, is inside and 300 is not. At speed 2000 the
    // start is 455, past the end of 450, and no angle matches.
    const float downStart = c.feeddogAngleDownBegin + turn * c.timeDownUnsteady;
    const float upStart = c.feeddogAngleUpBegin + turn * c.timeUpUnsteady;
    // The down window is asked first, so an angle that lies in both counts as down.
    if (contains(shaftAngle, downStart, m_downEnd))
    {
        m_inWindow = true;
    }
    else if (contains(shaftAngle, upStart, m_upEnd))
    {
        m_inWindow = true;
        m_isUp = true;
    }
    return m_inWindow;
}

// The configuration is declared before the estimator and the window in the class, so it exists
// when they take its address and outlives them.
CBaseFabricThickness::CBaseFabricThickness()
    : m_baseConfig(std::make_unique<CBaseConfig>(&getSharedConfig())),
      m_estimator(std::make_unique<CFabElastCurrentMsrm>(m_baseConfig.get())),
      m_window(std::make_unique<CFeedDogWindow>(m_baseConfig.get()))
{
}

// Defined here because the header only declares the estimator's class, and unique_ptr needs the
// complete type to delete it.
CBaseFabricThickness::~CBaseFabricThickness() = default;

void CBaseFabricThickness::setVariant(CBasePCSConfig* strategyConfig, CBaseStrategy* calculation)
{
    m_strategyConfig = strategyConfig;
    m_calculation = calculation;
}

void CBaseFabricThickness::serializeAttributes(SERI::ISerContext& context)
{
    TCSI_ASSERT(m_strategyConfig != nullptr);
    CBasePCSStrategy::serializeAttributes(context);
    SERI::declare(context, "BaseConfig", *m_baseConfig);
    // The window's ends have to follow the base configuration just declared, before the next
    // sample is classified.
    m_window->updateEnds();
    SERI::declare(context, "Strategy", *m_strategyConfig);
}

// The shared configuration is checked first, and only the first refusal is returned.
std::string CBaseFabricThickness::checkConfiguration() const
{
    std::string refusal = CBasePCSStrategy::checkConfiguration();
    if (refusal.empty())
        refusal = m_baseConfig->check();
    return refusal;
}

void CBaseFabricThickness::initialize(SYMI::CStepTokenPtr token)
{
    CBasePCSStrategy::initialize(std::move(token));
}

void CBaseFabricThickness::start()
{
    CBasePCSStrategy::start();
    m_estimator->reset();
}

bool CBaseFabricThickness::calculate(const PCSI::CFabricThicknessInput& input,
                                     PCSI::CFabricThicknessResult& result)
{
    TCSI_ASSERT(m_calculation != nullptr);
    CBaseStrategy& calculation = *m_calculation;
    // The calculation object lives on between samples, so the flag of the last one has to be
    // cleared first.
    calculation.newSample = false;
    if (m_window->classify(input.speed, input.shaftAngle, input.speedFlag))
    {
        calculation.newSample = true;
        const bool isUp = m_window->isUp();
        m_estimator->addSample(input.footPosition, isUp);
        // The estimator must hold this sample before onFeedDogUp reads it.
        m_estimator->update();
        if (isUp)
            calculation.onFeedDogUp(input.speed, input.footPosition, *m_estimator);
        else
            calculation.onFeedDogDown(input.speed, input.footPosition, input.speedFlag);
    }
    // Filled for a sample outside both windows too, which then carries the thicknesses of earlier
    // samples with the flag false.
    result.fill(input, calculation.steadyThickness, calculation.calculatedThickness,
                calculation.newSample);
    return true;
}

} // namespace PCS
