// The sewing controller's bus client: the statechart of its notification periods, the handlers
// of the sewing requests and the pending parameters. Sewing controller thread.
#include "sewing_control/SWC/CSwcMsgBusClient.h"

#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "platform/oxf/OMState.h"
#include "runtime/MSBI/CMsgSewLoadAndInsertCombination.h"
#include "runtime/MSBI/CMsgSewLoadCombinationAndReplacePattern.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewRemovePatternFromCombination.h"
#include "runtime/MSBI/CMsgSewResetStitchSettings.h"
#include "runtime/MSBI/CMsgSewRewindToStart.h"
#include "runtime/MSBI/CMsgSewSaveCombination.h"
#include "runtime/MSBI/CMsgSewSaveStitchSettings.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWC/SWCEvents.h"
#include "sewing_production/SWC/CSwcOperations.h"

#include <algorithm>
#include <string>

namespace SWC
{

namespace
{

// The parameter layers a reset request names.
constexpr int32_t kUserLayer = 1;
// A reset of the user layer takes this layer along; a reset of this one leaves the user layer as
// it is.
constexpr int32_t kTempLayer = 2;

} // namespace

// Only the chart is built here. The stitch manager, the operations and the controller stay null
// until their setters run, and publishing stays off until the chart enters Listening.
CSwcMsgBusClient::CSwcMsgBusClient(OMThread* thread) : MSBI::CMsgBusClient(thread, COwnChart{})
{
    // The facade owns the client and deletes it on this thread.
    setShouldDelete(false);
    buildStatechart();
}

// disallowMessages has to run before the destruction, because it is what clears the flag asserted
// here.
CSwcMsgBusClient::~CSwcMsgBusClient()
{
    TCSI_ASSERT_TEXT(!itsIsRegistered, "the bus client is destroyed while registered");
    // An event still queued for this object must not be delivered once it is gone.
    cancelEvents();
}

// The lambdas outlive this method. They capture the leaf states, which belong to the chart and not
// to this scope, and read the timeouts and flags through this at the time they run.
void CSwcMsgBusClient::buildStatechart()
{
    OMOrState& listening = root().orState("Listening");
    OMLeafState& enabled = listening.leaf("SnapshotEnabled");
    OMLeafState& disabled = listening.leaf("SnapshotDisabled");
    root().setDefault(listening);
    listening.setDefault(enabled);

    // Runs on entering Listening, not on a move between its two leaves, so switching the snapshot
    // on or off leaves the flag alone.
    listening.onEntry([this] { itsPublishingAllowed = true; });
    // Handled in the parent state, so bus messages are served whichever leaf is active.
    listening.on<MSBI::evDispatchMsg>([this](MSBI::evDispatchMsg& event) {
        // The bus never hands over a null message.
        TCSI_ASSERT(event.getMessage() != nullptr);
        processMsg(*event.getMessage());
    });

    // The period is given as a function reading the member, so a value set later by allowMessages
    // takes effect without building the chart again.
    enabled
        .timeout(
            ENABLED_TIMEOUT_ID, [this] { return uint32_t{itsSnapshotEnabledTimeout}; },
            [this, &enabled] {
                // The period goes on even when a notification is not allowed now.
                if (itsPublishingAllowed)
                    transitionTo(enabled, [this] { notifyAll(); });
                else
                    transitionTo(enabled);
            })
        .on<evSWCForceNotification>(enabled, [this] { notifyAll(); })
        .on<evSWCDisableSnapshot>(disabled);

    // Nothing in this leaf calls sendSnapshot. Going back to the enabled leaf sends no picture by
    // itself: with the default periods the next one follows after 333 ms, or sooner when a
    // notification is forced.
    disabled
        .timeout(
            DISABLED_TIMEOUT_ID, [this] { return uint32_t{itsSnapshotDisabledTimeout}; },
            [this, &disabled] {
                // Both branches re-enter the leaf, which starts the next timeout. Without the
                // second branch one suppressed notification would end the periodic sending.
                if (itsPublishingAllowed)
                    transitionTo(disabled, [this] { notifyParameters(); });
                else
                    transitionTo(disabled);
            })
        .on<evSWCForceNotification>(disabled, [this] { notifyParameters(); })
        .on<evSWCEnableSnapshot>(enabled);
}

bool CSwcMsgBusClient::startBehavior()
{
    CSwcCallLog::add("BusClient.startBehavior");
    return MSBI::CMsgBusClient::startBehavior();
}

// The manager is borrowed and not deleted here. The request handlers assert that it is set, while
// the reset to factory tolerates null and does nothing.
void CSwcMsgBusClient::setStitchManager(CStitchManager* manager)
{
    CSwcCallLog::add("BusClient.setStitchManager");
    itsStitchManager = manager;
}

// May stay null: the steps that use the operations are then skipped and the rest of the request is
// still carried out.
void CSwcMsgBusClient::setOperations(CSwcOperations* operations)
{
    CSwcCallLog::add("BusClient.setOperations");
    itsOperations = operations;
}

void CSwcMsgBusClient::setSewingController(ISewingController* controller)
{
    CSwcCallLog::add("BusClient.setSewingController");
    itsSewingController = controller;
    // Null when the controller is null or is another implementation of the interface. The load and
    // remove handlers pass the pointer on as it stands.
    itsFacade = dynamic_cast<CSewingController*>(controller);
}

void CSwcMsgBusClient::publishParameter(const PARI::CParameterPtr& parameter)
{
    TCSI_ASSERT(!parameter.isNull());
    const int id = PARI::CParameter::getIdOf(parameter);
    CSwcCallLog::add("BusClient.publishParameter " + std::to_string(id));
    // Replacing in place keeps the position of the first publication: ids 5, 8, 5 leave the newer
    // 5 first and then 8, so two messages go out instead of three.
    const auto kept = std::find_if(
        itsPendingParameters.begin(), itsPendingParameters.end(),
        [id](const PARI::CParameterPtr& p) { return PARI::CParameter::getIdOf(p) == id; });
    if (kept != itsPendingParameters.end())
        *kept = parameter;
    else
        itsPendingParameters.push_back(parameter);
}

std::vector<PARI::CParameterPtr> CSwcMsgBusClient::takePendingParameters()
{
    std::vector<PARI::CParameterPtr> taken;
    // The swap hands the list over without copying its entries and leaves the member empty, ready
    // to collect what is published from now on.
    taken.swap(itsPendingParameters);
    return taken;
}

void CSwcMsgBusClient::allowMessages(int enabledTimeout, int disabledTimeout)
{
    CSwcCallLog::add("BusClient.allowMessages " + std::to_string(enabledTimeout) + " " +
                     std::to_string(disabledTimeout));
    // Taken before the check for registration, so a further call changes the periods of a
    // registered client without subscribing again. The members have 16 bits, so the periods must
    // lie within 0 to 65535 ms.
    itsSnapshotEnabledTimeout = static_cast<uint16_t>(enabledTimeout);
    itsSnapshotDisabledTimeout = static_cast<uint16_t>(disabledTimeout);
    if (itsIsRegistered)
        return;
    // The registered flag stays false on this path, so a later call tries the whole registration
    // again.
    if (MSBI::IMsgBusMGR::findMsgBus() == nullptr)
    {
        trace(TCSI::eWarning, "CSwcMsgBusClient::allowMessages: no message bus to register at");
        return;
    }
    registerAtMsgBus(BUS_PRIORITY);
    if (itsOperations != nullptr)
        itsOperations->enableMessages(true);
    for (int id : SUBSCRIBED_IDS)
        setSubscription(id, true);
    itsIsRegistered = true;
    // Requests sent before this point were not heard (the screen and the controller start in
    // parallel), and a picture sent before may have reached the screen ahead of its request.
    // The next period shows the whole picture, empty when nothing is loaded, so that the screen
    // learns whether its request was served even when nothing else changes here.
    if (itsSewingController != nullptr)
        itsSewingController->updateSnapshot(false, -1);
}

void CSwcMsgBusClient::disallowMessages()
{
    CSwcCallLog::add("BusClient.disallowMessages");
    // A repeated call, or one without a successful registration before it, has nothing to undo.
    if (!itsIsRegistered)
        return;
    for (int id : SUBSCRIBED_IDS)
        setSubscription(id, false);
    // During termination the bus may be gone before the controller.
    if (MSBI::IMsgBusMGR::findMsgBus() != nullptr)
        unregisterFromMsgBus();
    if (itsOperations != nullptr)
        itsOperations->enableMessages(false);
    // Cleared even when no bus was found, since the destructor insists on it.
    itsIsRegistered = false;
}

// The switch happens when the event is dispatched, not before this returns. In SnapshotDisabled
// the event has no transition, so a repeated call changes nothing.
void CSwcMsgBusClient::disableSnapshot()
{
    CSwcCallLog::add("BusClient.disableSnapshot");
    TCSI_ASSERT(OMReactive::send(new evSWCDisableSnapshot()));
}

void CSwcMsgBusClient::enableSnapshot()
{
    CSwcCallLog::add("BusClient.enableSnapshot");
    TCSI_ASSERT(OMReactive::send(new evSWCEnableSnapshot()));
}

// The active leaf decides what is sent: the picture and the parameters in SnapshotEnabled, the
// parameters alone in SnapshotDisabled.
void CSwcMsgBusClient::forceNotification()
{
    CSwcCallLog::add("BusClient.forceNotification");
    // One still waiting in the queue stands for this one too.
    if (evSWCForceNotification::getNrOfInstances() > 0)
        return;
    TCSI_ASSERT(OMReactive::send(new evSWCForceNotification()));
}

void CSwcMsgBusClient::notifyAll()
{
    // Tested again because the transition for a forced notification comes here without looking at
    // the flag.
    if (!itsPublishingAllowed)
        return;
    if (itsSewingController != nullptr)
        itsSewingController->sendSnapshot();
    sendPendingParameters();
}

// While publishing is suspended the parameters are kept, not dropped, and go out with a later
// notification.
void CSwcMsgBusClient::notifyParameters()
{
    if (itsPublishingAllowed)
        sendPendingParameters();
}

void CSwcMsgBusClient::sendPendingParameters()
{
    if (itsPendingParameters.empty())
        return;
    // Taken first: a receiver on this thread may publish again while the messages go out.
    const std::vector<PARI::CParameterPtr> pending = takePendingParameters();
    // Whatever is published during this loop lands in the emptied member list and waits for the
    // next notification.
    for (const PARI::CParameterPtr& parameter : pending)
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(parameter);
}

bool CSwcMsgBusClient::isRunning() const
{
    // The assertion covers the callers too: the handlers that ask this go on to use both pointers
    // without a check of their own.
    TCSI_ASSERT(itsSewingController != nullptr && itsStitchManager != nullptr);
    return itsSewingController->isMachineRunning();
}

void CSwcMsgBusClient::handle(MSBI::CMsgSewLoadAndInsertCombination& message)
{
    if (isRunning())
        return;
    // Start is disabled before the combination changes and is given back only through the
    // controller's own check at the end.
    itsSewingController->disableStart();
    // Each path must set this flag again. An early return placed between the two assignments would
    // leave the client silent until another handler or a new entry into Listening sets it.
    itsPublishingAllowed = false;
    itsStitchManager->loadAndInsertCombination(message.getReader(), message.getInsertAfterIndex(),
                                               itsFacade);
    itsPublishingAllowed = true;
    itsSewingController->enableStartIfCombinationLoaded();
}

void CSwcMsgBusClient::handle(MSBI::CMsgSewLoadCombinationAndReplacePattern& message)
{
    if (isRunning())
        return;
    itsSewingController->disableStart();
    itsPublishingAllowed = false;
    // No result is looked at here: whatever came of the load, the controller is asked afterwards
    // whether start may be enabled.
    itsStitchManager->loadCombinationAndReplacePattern(message.getReader(),
                                                       message.getReplaceIndex(), itsFacade);
    itsPublishingAllowed = true;
    itsSewingController->enableStartIfCombinationLoaded();
}

void CSwcMsgBusClient::handle(MSBI::CMsgSewLoadNewCombination& message)
{
    if (isRunning())
        return;
    itsSewingController->disableStart();
    itsPublishingAllowed = false;
    const bool loaded = itsStitchManager->loadNewCombination(message.getReader(), itsFacade);
    itsPublishingAllowed = true;
    // Unlike inserting and replacing, a failed load of a new combination ends with start still
    // disabled by this handler.
    if (loaded)
        itsSewingController->enableStartIfCombinationLoaded();
}

void CSwcMsgBusClient::handle(MSBI::CMsgSewRemovePatternFromCombination& message)
{
    if (isRunning())
        return;
    itsSewingController->disableStart();
    itsPublishingAllowed = false;
    // Removing changes the combination as loading does, so it keeps the same order: start off,
    // publishing off, change, publishing on, start check.
    itsStitchManager->removePatternFromCombination(message.getPatternIndex(), itsFacade);
    itsPublishingAllowed = true;
    itsSewingController->enableStartIfCombinationLoaded();
}

void CSwcMsgBusClient::handle(MSBI::CMsgSewResetStitchSettings& message)
{
    if (isRunning())
        return;
    switch (message.getLayer())
    {
    case kUserLayer:
        itsStitchManager->resetStitchSettings(kUserLayer);
        itsStitchManager->resetStitchSettings(kTempLayer);
        break;
    case kTempLayer:
        itsStitchManager->resetStitchSettings(kTempLayer);
        break;
    // An unknown layer resets nothing, yet the length control is reactivated and the picture
    // refreshed all the same.
    default:
        break;
    }
    if (itsOperations != nullptr)
        itsOperations->reactivateLengthControl();
    refreshAfterReset();
}

void CSwcMsgBusClient::handle(MSBI::CMsgSewRewindToStart&)
{
    // Rewinding does not pass through isRunning, so the pointer it needs is asserted here.
    TCSI_ASSERT(itsStitchManager != nullptr);
    itsStitchManager->rewindToStart();
}

void CSwcMsgBusClient::handle(MSBI::CMsgSewSaveCombination& message)
{
    TCSI_ASSERT(itsSewingController != nullptr && itsStitchManager != nullptr);
    // There is no check for a running machine here, but start is disabled while the combination is
    // written.
    itsSewingController->disableStart();
    itsStitchManager->saveCombination(message.getWriter());
    itsSewingController->enableStartIfCombinationLoaded();
}

void CSwcMsgBusClient::handle(MSBI::CMsgSewSaveStitchSettings&)
{
    TCSI_ASSERT(itsSewingController != nullptr && itsStitchManager != nullptr);
    itsSewingController->disableStart();
    // The order matters: the preparation has to see the temporary layer before the next call
    // resets it, and the settings are saved last.
    itsStitchManager->prepareSaveSettings();
    itsStitchManager->resetStitchSettings(kTempLayer);
    itsStitchManager->saveSettings();
    itsSewingController->enableStartIfCombinationLoaded();
}

void CSwcMsgBusClient::receive(const PARI::CMsgPARResetParameterToFactory& message)
{
    // The receiver hears resets from construction on; before the facade attached its partners
    // there is nothing of the sewing controller's to reset.
    if (itsStitchManager == nullptr || itsSewingController == nullptr)
        return;
    itsStitchManager->resetToFactory(message.getAppScope());
    refreshAfterReset();
}

// Both callers have made sure of the controller, one through the assertion in isRunning and the
// other by its null check. The snapshot call has the same arguments as on registering, so the
// whole picture becomes due.
void CSwcMsgBusClient::refreshAfterReset()
{
    itsSewingController->updateCurrentStitch(-1, false);
    itsSewingController->updateSnapshot(false, -1);
}

} // namespace SWC
