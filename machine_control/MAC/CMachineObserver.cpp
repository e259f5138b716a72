/*
 * Counts stitches and minutes for each run mode, keeps them in the EEPROM and publishes them as
 * parameters. Stitches arrive synchronously through the window receiver and go straight into
 * atomic counters, while drive states become events for a statechart whose one-minute timeout
 * counts the time. m_current, set by setRunMode, selects the counters both of them add to. Two
 * stored reference counts mark the last lubrication and maintenance, and the published distances
 * are measured from them. readConfiguration has to run before counting starts, as it overwrites
 * the counters.
 */
#include "machine_control/MAC/CMachineObserver.h"

#include "io/PDOI/IPowerDownObserverMGR.h"
#include "machine_control/MAC/MACEvents.h"
#include "machine_control/MAC/MACTraceZone.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "platform/oxf/OMState.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MAC
{

namespace
{
constexpr int OVER_MAINTENANCE_ID = 252;
constexpr int OVER_LUBRICATION_ID = 254;
} // namespace

// Forwards the message to its owner, which has to outlive it. The using line keeps the base's
// other receive overloads visible beside the override.
class CMachineObserver::CWindowReceiver
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    explicit CWindowReceiver(CMachineObserver& owner) : m_owner(owner) {}
    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override
    {
        m_owner.onWindowReached(message.getWindowName(), message.getInWindow());
    }

private:
    CMachineObserver& m_owner;
};

class CMachineObserver::CDriveReceiver : public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver
{
public:
    explicit CDriveReceiver(CMachineObserver& owner) : m_owner(owner) {}
    using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
    void receive(const UMSI::CMsgUMSDriveState& message) override
    {
        m_owner.onDriveState(message.getState());
    }

private:
    CMachineObserver& m_owner;
};

class CMachineObserver::CChangeReceiver
    : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    explicit CChangeReceiver(CMachineObserver& owner) : m_owner(owner) {}
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        if (!parameter.isNull())
            m_owner.onChangeParameter(parameter->getId(), parameter);
    }

private:
    CMachineObserver& m_owner;
};

CMachineObserver::CMachineObserver(OMThread* thread)
{
    TCSI_ASSERT(thread != nullptr);
    // CMachineControllerMGR::release deletes the observer, so the framework must not do it as
    // well.
    setShouldDelete(false);
    m_windowReceiver = std::make_unique<CWindowReceiver>(*this);
    // Each stitch is counted at once on the drive's thread.
    m_windowReceiver->setSynchronous(true);
    m_driveReceiver = std::make_unique<CDriveReceiver>(*this);
    m_changeReceiver = std::make_unique<CChangeReceiver>(*this);
    m_changeReceiver->subscribe(OVER_LUBRICATION_ID, true);
    m_changeReceiver->subscribe(OVER_MAINTENANCE_ID, true);
    buildStatechart();
    setThread(thread);
}

// A started statechart must have handled the event from prepareTerminate before the observer is
// deleted.
CMachineObserver::~CMachineObserver()
{
    // A statechart that never started has nothing to wind down.
    TCSI_ASSERT(!isBehaviorStarted() ||
                (m_deinitialized != nullptr && m_deinitialized->isActive()));
    // The receivers hold a reference to this object, so they go first; after that no message can
    // add an event behind cancelEvents.
    m_windowReceiver.reset();
    m_driveReceiver.reset();
    m_changeReceiver.reset();
    cancelEvents();
}

void CMachineObserver::buildStatechart()
{
    OMOrState& working = root().orState("Working");
    OMLeafState& stopped = working.leaf("stopped");
    OMLeafState& running = working.leaf("running");
    OMLeafState& deinitialized = root().leaf("Deinitialized");
    m_deinitialized = &deinitialized;
    root().setDefault(working);
    working.setDefault(stopped);
    // The minute timeout leaves and re-enters Working. History leads back to the active substate;
    // without it a minute passing while the motor runs would end in stopped.
    working.setHistory(true);

    working.timeout(1, MINUTE_MS, [this, &working] {
        countMinute();
        ++m_minutesSinceStore;
        transitionTo(working);
    });
    working.on<evMACDeInit>(deinitialized, [this] {
        m_windowReceiver->unregisterWindow(WINDOW_NAME);
        if (m_powerDownRegistered)
        {
            if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance())
            {
                PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver();
                TCSI_ASSERT(observer != nullptr);
                observer->unregisterPowerDownCB(this);
            }
            m_powerDownRegistered = false;
        }
        // What was counted since the last store is kept at every exit.
        storeStatistics();
    });
    stopped.onEntry([this] {
        // Entered at each motor stop and again each minute at rest, so the values are published
        // each time but stored only from the sixth minute on. After 20 minutes of running, the
        // store therefore happens when the motor stops.
        if (m_minutesSinceStore > 5)
        {
            storeStatistics();
            m_minutesSinceStore = 0;
        }
        publish();
    });
    stopped.on<evMACMotorStart>(running, [this] { m_running = true; });
    running.on<evMACMotorStop>(stopped, [this] { m_running = false; });
}

void CMachineObserver::initialize(SYMI::CStepTokenPtr token)
{
    // Without a running statechart nothing is registered, and the failed token reports the step as
    // failed.
    if (!startBehavior())
    {
        if (!token.isNull())
            token.get()->fail();
        return;
    }
    m_windowReceiver->registerWindow(WINDOW_NAME, 0);
    if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance())
    {
        PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver();
        TCSI_ASSERT(observer != nullptr);
        observer->registerPowerDownCB(this);
        m_powerDownRegistered = true;
    }
}

void CMachineObserver::resolveRelations()
{
    static_cast<void>(PDOI::IPowerDownObserverMGR::getInstance());
}

void CMachineObserver::prepareTerminate(SYMI::CStepTokenPtr token)
{
    // Only queues the event, with the token in it; unregistering and the final store happen in the
    // transition that takes it.
    post(new evMACDeInit(token));
}

void CMachineObserver::setRunMode(SYMI::ERunModes runMode)
{
    switch (runMode)
    {
    case SYMI::Sewing:
        m_current = &m_sewing;
        break;
    case SYMI::Embroidery:
        m_current = &m_embroidery;
        break;
    case SYMI::StitchRegulator:
        m_current = &m_stitchRegulator;
        break;
    default:
        // In the other modes nothing is counted, neither stitches nor power-on minutes.
        m_current = nullptr;
        break;
    }
}

void CMachineObserver::onWindowReached(const std::string& windowName, bool inWindow)
{
    // Runs on the drive's thread while setRunMode may change the pointer, so it is loaded once and
    // that copy is both tested and used. Leaving the window is ignored, which makes one stitch
    // count once.
    SCounters* current = m_current.load();
    if (!inWindow || current == nullptr || windowName != WINDOW_NAME)
        return;
    m_total.stitches.fetch_add(1, std::memory_order_relaxed);
    current->stitches.fetch_add(1, std::memory_order_relaxed);
}

void CMachineObserver::onDriveState(int32_t state)
{
    switch (state)
    {
    case 1:
        post(new evMACMotorStart());
        break;
    case 0:
        post(new evMACMotorStop());
        break;
    default:
        TCSI_ASSERT_TEXT(false, "CMachineObserver: drive state other than 0 or 1");
        break;
    }
}

void CMachineObserver::countMinute()
{
    // Ten minutes in Sewing with the motor running at four of the ticks add 10 to the power-on
    // time and 4 to the working time.
    SCounters* current = m_current.load();
    if (current == nullptr)
        return;
    ++m_total.powerOnMinutes;
    ++current->powerOnMinutes;
    if (m_running)
    {
        ++m_total.workingMinutes;
        ++current->workingMinutes;
    }
}

int32_t CMachineObserver::getMaintenanceStitches() const
{
    // Embroidery stitches count half, rounded down: 1000 sewing, 200 regulator and 501 embroidery
    // stitches give 1450.
    return m_sewing.stitches.load() + m_stitchRegulator.stitches.load() +
           m_embroidery.stitches.load() / 2;
}

bool CMachineObserver::isDeinitialized() const
{
    return m_deinitialized->isActive();
}

void CMachineObserver::readConfiguration()
{
    if (!FSAI::IEepromDevice::hasInstance())
        return;
    {
        FSAI::IEepromDevice::CAcquire eeprom;
        FSAI::CMachineCounters record;
        // When the read fails, the counters keep the values they had.
        if (eeprom->readCounters(record))
        {
            m_total.powerOnMinutes = record.getPowerOnTime();
            m_stitchRegulator.workingMinutes = record.getZltTime();
            m_embroidery.workingMinutes = record.getEmbroideryTime();
            m_sewing.workingMinutes = record.getSewingTime();
            m_stitchRegulator.stitches = record.getZltStitches();
            m_embroidery.stitches = record.getEmbroideryStitches();
            m_sewing.stitches = record.getSewingStitches();
            // The record holds no totals for stitches and working time, so they are rebuilt as the
            // sum of the three modes.
            m_total.stitches = record.getZltStitches() + record.getEmbroideryStitches() +
                               record.getSewingStitches();
            m_total.workingMinutes =
                record.getZltTime() + record.getEmbroideryTime() + record.getSewingTime();
        }
        int value = 0;
        if (eeprom->readHeaderWord(LUBRICATION_REFERENCE_WORD, value))
            m_lubricationReference = value;
        if (eeprom->readHeaderWord(MAINTENANCE_REFERENCE_WORD, value))
            m_maintenanceReference = value;
    }
    // A reference above the current count would publish a negative distance. With a count of 1000,
    // a stored 5000 is lowered to 1000 and the distance starts at 0.
    const int32_t c = getMaintenanceStitches();
    if (m_lubricationReference > c)
        m_lubricationReference = c;
    if (m_maintenanceReference > c)
        m_maintenanceReference = c;
    // Maintenance includes lubrication, so the lubrication reference may not be the older one: 300
    // against 800 becomes 800. Both were limited to the count before, so raising it cannot exceed
    // the count.
    if (m_lubricationReference < m_maintenanceReference)
        m_lubricationReference = m_maintenanceReference;
    publish();
}

void CMachineObserver::storeStatistics()
{
    if (!FSAI::IEepromDevice::hasInstance())
        return;
    FSAI::CMachineCounters record;
    record.setZltStitches(m_stitchRegulator.stitches.load());
    record.setEmbroideryStitches(m_embroidery.stitches.load());
    record.setSewingStitches(m_sewing.stitches.load());
    record.setZltTime(m_stitchRegulator.workingMinutes);
    record.setEmbroideryTime(m_embroidery.workingMinutes);
    record.setPowerOnTime(m_total.powerOnMinutes);
    record.setSewingTime(m_sewing.workingMinutes);
    FSAI::IEepromDevice::CAcquire eeprom;
    if (!eeprom->writeCounters(record))
        traceError("CMachineObserver: the statistics could not be written to the EEPROM");
    ++m_storeCount;
}

void CMachineObserver::onChangeParameter(int id, const PARI::CParameterPtr& parameter)
{
    if (id != OVER_LUBRICATION_ID && id != OVER_MAINTENANCE_ID)
        return;
    // Only a numeric 0 is taken as a reset request; other values leave the references alone.
    if (!parameter->hasNumericValue(PARI::TEMP, true) ||
        parameter->getValue(PARI::TEMP, true)->getLong() != 0 ||
        !FSAI::IEepromDevice::hasInstance())
        return;
    const int32_t c = getMaintenanceStitches();
    FSAI::IEepromDevice::CAcquire eeprom;
    // Each reference changes in memory only after its EEPROM write succeeded, so the two stay in
    // step. A maintenance reset passes through here too and so resets lubrication as well.
    if (eeprom->writeHeaderWord(LUBRICATION_REFERENCE_WORD, c))
        m_lubricationReference = c;
    if (id == OVER_LUBRICATION_ID)
    {
        publish();
        return;
    }
    if (eeprom->writeHeaderWord(MAINTENANCE_REFERENCE_WORD, c))
    {
        m_maintenanceReference = c;
        publish();
    }
}

void CMachineObserver::publish()
{
    const auto send = [this](int id, int32_t value) {
        m_sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    };
    // Taken once, so that both distances below refer to the same count although stitches may
    // arrive meanwhile. With a count of 1450 and a reference of 1200, 250 is sent.
    const int32_t c = getMaintenanceStitches();
    send(468, m_total.powerOnMinutes);
    send(470, m_total.workingMinutes);
    send(469, m_total.powerOnMinutes - m_total.workingMinutes);
    send(471, m_sewing.workingMinutes);
    send(472, m_embroidery.workingMinutes);
    send(473, m_stitchRegulator.workingMinutes);
    send(474, m_total.stitches.load());
    send(475, m_sewing.stitches.load());
    send(476, m_embroidery.stitches.load());
    send(477, m_stitchRegulator.stitches.load());
    send(490, c - m_lubricationReference);
    send(491, c - m_maintenanceReference);
}

void CMachineObserver::post(OMEvent* event)
{
    TCSI_ASSERT(send(event));
}

} // namespace MAC
