/*
 * Holds the life cycle the strategies share: start asserts that initialize has run and that a
 * configuration is in place, and declaring the attributes or initialising again clears the started
 * state. It also measures the time between samples and thins out the trace.
 */
#include "presser_foot/PCS/CBasePCSStrategy.h"

#include "persistence/PLAI/IPersistenceMGR.h"
#include "presser_foot/PCS/PCSTraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PCS
{

CBasePCSStrategy::CBasePCSStrategy() : m_sharedConfig(std::make_unique<CSharedGeneralConfig>()) {}

CBasePCSStrategy::~CBasePCSStrategy() = default;

// A derived class calls this first, so "SharedConfig" comes before its own attributes.
void CBasePCSStrategy::serializeAttributes(SERI::ISerContext& context)
{
    m_configured = true;
    m_started = false;
    SERI::declare(context, "SharedConfig", *m_sharedConfig);
    m_traceReload = m_sharedConfig->getTrace();
    m_traceCounter = 0;
}

void CBasePCSStrategy::initialize(SYMI::CStepTokenPtr /*token*/)
{
    m_initialized = true;
    m_started = false;
    m_previousStamp = 0;
}

void CBasePCSStrategy::start()
{
    TCSI_ASSERT_TEXT(m_initialized && m_configured,
                     "a pressure-control strategy starts only initialised and configured");
    m_started = true;
    m_previousStamp = 0;
    m_traceCounter = 0;
}

bool CBasePCSStrategy::loadConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        m_configured = false;
        PCS::trace(TCSI::eError, std::string(getName()) + " could not be loaded");
        return false;
    }
    const std::string refusal = checkConfiguration();
    if (!refusal.empty())
    {
        // Declaring the attributes sets m_configured before the values are checked, so a refusal
        // has to clear it, or start would accept them.
        m_configured = false;
        PCS::trace(TCSI::eError, std::string(getName()) + ": " + refusal);
        return false;
    }
    return true;
}

std::string CBasePCSStrategy::checkConfiguration() const
{
    return m_sharedConfig->check();
}

void CBasePCSStrategy::takeTimeStamp(const OSSI::TimeStamp& stamp)
{
    // A previous stamp of 0 means none yet, so the first sample after a start has 0 elapsed and
    // not the time of the pause.
    m_elapsedUs = m_previousStamp != 0 ? OSSI::getTimeStampDifference(m_previousStamp, stamp) : 0;
    m_previousStamp = stamp;
}

bool CBasePCSStrategy::traceDue()
{
    // Without a divider the counter stays put, so that it cannot run down past its range.
    if (m_traceReload <= 0)
        return false;
    // The counter starts at 0, so the first call is due at once: a divider of 3 gives calls 1, 4
    // and 7.
    if (--m_traceCounter <= 0)
    {
        m_traceCounter = m_traceReload;
        return true;
    }
    return false;
}

} // namespace PCS
