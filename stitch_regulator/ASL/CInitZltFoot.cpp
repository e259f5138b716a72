#include "stitch_regulator/ASL/CInitZltFoot.h"

#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/CAckCommands.h"
#include "stitch_regulator/ASL/CDownload.h"
#include "stitch_regulator/ASL/CGetIdentityText.h"
#include "stitch_regulator/ASL/CGetResolution.h"
#include "stitch_regulator/ASL/CZltQueries.h"
#include "stitch_regulator/ASL/CZltVersions.h"

namespace ASL
{

CInitZltFoot::CInitZltFoot(OMThread* thread, CZLTReader& reader, CZLTWriter& writer)
    : CZltCompositeCommand(thread, reader, writer, "CInitZltFoot")
{
    buildStates();
}

void CInitZltFoot::buildStates()
{
    OMOrState& working = root().orState("CInitZltFoot_working");
    OMOrState& idleParent = working.orState("CInitZltFoot_initZltFootIdle");
    OMLeafState& idle = idleParent.leaf("CInitZltFoot_idle");
    OMLeafState& sendingCommandFailed = idleParent.leaf("CInitZltFoot_sendingCommandFailed");
    OMOrState& initRunning = working.orState("CInitZltFoot_initRunning");
    OMLeafState& gettingBootloaderVersion =
        initRunning.leaf("CInitZltFoot_gettingBootloaderVersion");
    OMLeafState& gettingHardwareVersion = initRunning.leaf("CInitZltFoot_gettingHardwareVersion");
    OMLeafState& gettingMode = initRunning.leaf("CInitZltFoot_gettingMode");
    OMLeafState& startingApplication = initRunning.leaf("CInitZltFoot_startingApplication");
    OMLeafState& gettingResolutionX = initRunning.leaf("CInitZltFoot_gettingResolutionX");
    OMLeafState& gettingResolutionY = initRunning.leaf("CInitZltFoot_gettingResolutionY");
    OMFinalState& terminationPrepared = root().finalState("CInitZltFoot_terminationPrepared");
    working.setDefault(idleParent);

    working.on<evASLDoPrepareTerminate>(terminationPrepared);

    idleParent.on<evASLCommandDone>(initRunning);
    idleParent.on<evASLCommandFailed>(sendingCommandFailed);
    idleParent.on<evASLCommandTimeout>(sendingCommandFailed, [this] { resetVersions(); });
    sendingCommandFailed.onEntry([this] { fail(); });

    // An interrupted run ends without a report.
    initRunning.on<evASLDoPrepareTerminate>(idle);
    // Reads and the start: any failure ends the run.
    for (OMLeafState* state :
         {&gettingBootloaderVersion, &gettingHardwareVersion, &gettingMode, &startingApplication})
    {
        state->on<evASLCommandFailed>(sendingCommandFailed);
        state->on<evASLCommandTimeout>(sendingCommandFailed);
    }

    gettingBootloaderVersion.onEntry([this] { queueVersion('B'); });
    gettingBootloaderVersion.on<evASLCommandDone>(gettingHardwareVersion);

    gettingHardwareVersion.onEntry([this] { queueVersion('H'); });
    gettingHardwareVersion.on<evASLCommandDone>([this, &idle, &gettingMode] {
        // The three identities are in the versions record by now.
        if (m_download != nullptr && m_download->isDownloadNecessary())
            transitionTo(idle, [this] { downloadIsNecessary(); });
        else
            transitionTo(gettingMode);
    });

    gettingMode.onEntry([this] { queue(*m_mode); });
    gettingMode.on<evASLModeIs>([this, &gettingResolutionX, &startingApplication](evASLModeIs& e) {
        if (e.mode == 'a')
        {
            transitionTo(gettingResolutionX, [this] {
                m_resolutionX->reset();
                queue(*m_resolutionX);
            });
        }
        else
        {
            // The start command is queued by the next state's entry, behind this read.
            transitionTo(startingApplication, [this] { queueVersion('E'); });
        }
    });

    startingApplication.onEntry([this] { queue(*m_start); });
    startingApplication.on<evASLCommandDone>(gettingMode);

    gettingResolutionX.on<evASLResolutionIs>(gettingResolutionY, [this] {
        m_resolutionY->reset();
        queue(*m_resolutionY);
    });
    gettingResolutionY.on<evASLResolutionIs>(idle, [this] { applicationStarted(); });
    for (OMLeafState* state : {&gettingResolutionX, &gettingResolutionY})
    {
        state->on<evASLCommandFailed>(sendingCommandFailed, [this] { m_resolutionFailed = true; });
        state->on<evASLCommandTimeout>(sendingCommandFailed, [this] { resetVersions(); });
    }
}

void CInitZltFoot::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    m_resolutionFailed = false;
    begin(callback, executor);
    queueVersion('E');
}

void CInitZltFoot::queueVersion(char type)
{
    TCSI_ASSERT(m_version != nullptr);
    CGetVersion::setVersionType(type);
    queue(*m_version);
}

void CInitZltFoot::resetVersions()
{
    if (m_versions != nullptr)
        m_versions->reset();
}

void CInitZltFoot::applicationStarted()
{
    if (getCaller() != nullptr)
        getCaller()->applicationStarted();
    finish();
}

void CInitZltFoot::downloadIsNecessary()
{
    if (getCaller() != nullptr)
        getCaller()->downloadIsNecessary();
    finish();
}

} // namespace ASL
