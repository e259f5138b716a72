// What every pressure-control strategy shares: the life-cycle flags (initialised, configured,
// started), the time between the last two time stamps it was given, the trace divider and the
// shared configuration it owns. It is the serialisable part of a strategy: its attribute
// declaration declares "SharedConfig", and the family bases add theirs after it.
//
// Reading the configuration loads the strategy's stored object (by type name, object id 1)
// through the persistence manager and then checks it once; a refused configuration counts as not
// configured. Runs on the presser-foot pressure thread; no lock.
#pragma once

#include "presser_foot/PCS/CBasePCSConfig.h"
#include "presser_foot/PCS/CSharedGeneralConfig.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PCS
{

class CBasePCSStrategy : public CBasePCSConfig
{
public:
    CBasePCSStrategy();
    ~CBasePCSStrategy() override;

    const char* getName() const override { return "CBasePCSStrategy"; }
    // Sets configured, clears started, declares "SharedConfig" and takes its trace divider.
    void serializeAttributes(SERI::ISerContext& context) override;

    // Sets initialised, clears started and the previous time stamp.
    virtual void initialize(SYMI::CStepTokenPtr token);
    // Requires initialised and configured (a broken invariant otherwise); sets started and
    // clears the previous time stamp and the trace counter.
    virtual void start();
    virtual const char* getStrategyName() const { return "-"; }
    virtual void trace() = 0;

    // Loads and checks the stored configuration; false, with an error trace naming the strategy,
    // when it cannot be loaded or is refused.
    bool loadConfiguration();

    // Takes a sample's time stamp: the elapsed time becomes the time since the previous one,
    // or 0 when there was none since initialize or start.
    void takeTimeStamp(const OSSI::TimeStamp& stamp);
    int32_t getElapsedUs() const { return m_elapsedUs; }

    // One step of the trace divider: true on the first call after start and then on every
    // Trace-th call; never when Trace is 0 or less.
    bool traceDue();

    bool isInitialized() const { return m_initialized; }
    bool isConfigured() const { return m_configured; }
    bool isStarted() const { return m_started; }
    CSharedGeneralConfig& getSharedConfig() { return *m_sharedConfig; }
    const CSharedGeneralConfig& getSharedConfig() const { return *m_sharedConfig; }

protected:
    // Why the configuration just read cannot work (attribute, value, limit), empty when it
    // can. The base checks the shared configuration; families add their own checks.
    virtual std::string checkConfiguration() const;

private:
    bool m_initialized = false;
    bool m_configured = false;
    bool m_started = false;
    int32_t m_elapsedUs = 0;
    OSSI::TimeStamp m_previousStamp = 0;
    int32_t m_traceCounter = 0;
    int32_t m_traceReload = 0;
    std::unique_ptr<CSharedGeneralConfig> m_sharedConfig;
};

} // namespace PCS
