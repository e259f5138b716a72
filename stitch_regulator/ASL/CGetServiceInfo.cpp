/*
 * Collects the foot's versions and identity texts by queueing one query after another, each sent
 * when the one before reports that it is done. The order is bootloader, application and hardware
 * version, then a pause, then chassis number, serial number and production date. execute queues
 * the first query, and the statechart built in buildStates queues the rest.
 */
#include "stitch_regulator/ASL/CGetServiceInfo.h"

#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/CGetIdentityText.h"

namespace ASL
{

CGetServiceInfo::CGetServiceInfo(OMThread* thread, CZLTReader& reader, CZLTWriter& writer)
    : CZltCompositeCommand(thread, reader, writer, "CGetServiceInfo")
{
    buildStates();
}

CGetServiceInfo::~CGetServiceInfo()
{
    stopTimer();
}

void CGetServiceInfo::buildStates()
{
    OMOrState& working = root().orState("CGetServiceInfo_working");
    // Both ends of a sequence, idle and sendingCommandFailed, lie in this state. The transitions
    // below therefore also serve the next execute, whose first query is answered while the chart
    // is here.
    OMOrState& versionsIdle = working.orState("CGetServiceInfo_versionsIdle");
    OMLeafState& idle = versionsIdle.leaf("CGetServiceInfo_idle");
    OMLeafState& sendingCommandFailed = versionsIdle.leaf("CGetServiceInfo_sendingCommandFailed");
    OMOrState& gettingVersions = working.orState("CGetServiceInfo_gettingVersions");
    OMLeafState& gettingApplicationVersion =
        gettingVersions.leaf("CGetServiceInfo_gettingApplicationVersion");
    OMLeafState& gettingHardwareVersion =
        gettingVersions.leaf("CGetServiceInfo_gettingHardwareVersion");
    OMOrState& gettingNumbers = working.orState("CGetServiceInfo_gettingNumbers");
    OMLeafState& pause = gettingNumbers.leaf("CGetServiceInfo_pause");
    OMLeafState& gettingSerialNumber = gettingNumbers.leaf("CGetServiceInfo_gettingSerialNumber");
    OMLeafState& gettingChassisNumber = gettingNumbers.leaf("CGetServiceInfo_gettingChassisNumber");
    OMLeafState& gettingProductionDate =
        gettingNumbers.leaf("CGetServiceInfo_gettingProductionDate");
    OMFinalState& terminationPrepared = root().finalState("CGetServiceInfo_terminationPrepared");
    working.setDefault(versionsIdle);

    // Declared on working, so that termination is possible from any of its states; leaving pause
    // this way also stops the timer.
    working.on<evASLDoPrepareTerminate>(terminationPrepared);

    versionsIdle.on<evASLCommandDone>(gettingVersions);
    versionsIdle.on<evASLCommandFailed>(sendingCommandFailed);
    versionsIdle.on<evASLCommandTimeout>(sendingCommandFailed);
    sendingCommandFailed.onEntry([this] { fail(); });

    // The default transition of gettingVersions reads the application version.
    gettingVersions.onEntry([this] { queueVersion('E'); });
    gettingApplicationVersion.on<evASLCommandDone>(gettingHardwareVersion,
                                                   [this] { queueVersion('H'); });
    gettingHardwareVersion.on<evASLCommandDone>(gettingNumbers);

    pause.onEntry([this] {
        // Without a timer nothing would lead out of pause, so a failed start is treated as a
        // failed command.
        if (!startPeriodicTimer(PAUSE_MS))
            commandFailed();
    });
    pause.onExit([this] { stopTimer(); });
    pause.on<evASLTimeElapsed>(gettingSerialNumber, [this] { queue(*m_chassis); });
    gettingSerialNumber.on<evASLCommandDone>(gettingChassisNumber, [this] { queue(*m_serial); });
    gettingChassisNumber.on<evASLCommandDone>(gettingProductionDate, [this] { queue(*m_date); });
    gettingProductionDate.on<evASLCommandDone>(idle, [this] { succeed(); });

    // A failure or timeout at any step abandons the remaining queries.
    for (OMOrState* state : {&gettingVersions, &gettingNumbers})
    {
        state->on<evASLCommandFailed>(sendingCommandFailed);
        state->on<evASLCommandTimeout>(sendingCommandFailed);
    }
}

void CGetServiceInfo::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    queueVersion('B');
}

void CGetServiceInfo::queueVersion(char type)
{
    TCSI_ASSERT(m_version != nullptr);
    // The type is class-wide and request() points straight at it, so it is set before queueing and
    // must not change while a version query is still waiting.
    CGetVersion::setVersionType(type);
    queue(*m_version);
}

void CGetServiceInfo::receive(const MSGI::CMsgTimer& /*message*/)
{
    // Only pause reacts to this event, so a tick that arrives after pause was left triggers no
    // query.
    postEvent(new evASLTimeElapsed);
}

} // namespace ASL
