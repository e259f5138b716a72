// The sewing controller's end of the message bus. It serves the eight requests with which the
// sewing screen loads, edits, saves and rewinds the combination, turning each into calls of the
// stitch manager and the facade, and it is the controller's one outlet towards the screen: at
// a fixed period it lets the stitch snapshot send its message and sends the parameters the
// controller published since the last period, one parameter-changed message each. It also
// takes the parameter subsystem's reset to factory and hands it to the stitch manager.
//
//     ROOT                          default → Listening (publishing allowed from here on)
//       Listening                   evDispatchMsg: the typed handler of the bus message
//         SnapshotEnabled (default) every itsSnapshotEnabledTimeout ms and on
//                                   evSWCForceNotification: snapshot, then the parameters
//                                   evSWCDisableSnapshot → SnapshotDisabled
//         SnapshotDisabled          every itsSnapshotDisabledTimeout ms and on
//                                   evSWCForceNotification: the parameters only
//                                   evSWCEnableSnapshot → SnapshotEnabled
//
// While the machine runs, the requests that change the combination are dropped; rewinding and
// saving are served. Handlers that load or remove suspend publishing for their run (they run
// to completion, so no period falls inside). A parameter published again before it went out
// replaces the earlier one of its id; the parameters go out in the order they were first
// published. On registering at the bus it asks for a complete picture at the next period: the
// screen may have sent a request before the controller listened, and learns from that picture
// whether it was served.
//
// Each facade-facing operation is also a line of the call log ("BusClient.<operation>"), which
// only tests switch on.
//
// Made by the facade on the sewing controller thread, where everything of it runs: the bus
// delivers its messages as events to that thread, the reset to factory arrives there through
// its receiver. Destroying it while it is registered at the bus is a broken invariant.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "parameters/PARI/CParameter.h"
#include "runtime/MSBI/CMsgBusClient.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <cstdint>
#include <vector>

class OMThread;

namespace SWC
{

class CSewingController;
class CStitchManager;
class CSwcOperations;
class ISewingController;

class CSwcMsgBusClient
    : public MSBI::CMsgBusClient,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public ASwcObject,
      public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver
{
public:
    static constexpr const char* NAME = "SwcMsgBusClient";
    static constexpr int BUS_PRIORITY = 1;
    // The subscribed bus ids, in the order of subscription.
    static constexpr int SUBSCRIBED_IDS[] = {39, 34, 35, 33, 37, 38, 40, 41};
    static constexpr uint16_t ENABLED_TIMEOUT_ID = 1;
    static constexpr uint16_t DISABLED_TIMEOUT_ID = 2;

    // Builds the statechart; the thread is the sewing controller's.
    explicit CSwcMsgBusClient(OMThread* thread);
    ~CSwcMsgBusClient() override;

    const char* getName() const override { return NAME; }
    bool startBehavior() override;

    void setStitchManager(CStitchManager* manager);
    void setOperations(CSwcOperations* operations);
    void setSewingController(ISewingController* controller);

    // Keeps the parameter for the next notification, in place of one of the same id.
    void publishParameter(const PARI::CParameterPtr& parameter);
    // The kept parameters, in order; the list is emptied (nothing is sent).
    std::vector<PARI::CParameterPtr> takePendingParameters();
    bool isRegistered() const { return itsIsRegistered; }
    bool isPublishingAllowed() const { return itsPublishingAllowed; }
    // Takes the snapshot periods (ms), registers at the bus and subscribes the requests; on
    // registering it asks for a complete picture at the next period.
    void allowMessages(int enabledTimeout, int disabledTimeout);
    void disallowMessages();
    // Post their event to the client; a refused post is a broken invariant.
    void disableSnapshot();
    void enableSnapshot();
    // Posts unless a forced notification is still waiting in the queue.
    void forceNotification();

    using MSBI::CMsgBusClient::handle;
    void handle(MSBI::CMsgSewLoadAndInsertCombination& message) override;
    void handle(MSBI::CMsgSewLoadCombinationAndReplacePattern& message) override;
    void handle(MSBI::CMsgSewLoadNewCombination& message) override;
    void handle(MSBI::CMsgSewRemovePatternFromCombination& message) override;
    void handle(MSBI::CMsgSewResetStitchSettings& message) override;
    void handle(MSBI::CMsgSewRewindToStart& message) override;
    void handle(MSBI::CMsgSewSaveCombination& message) override;
    void handle(MSBI::CMsgSewSaveStitchSettings& message) override;

    using PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver::receive;
    void receive(const PARI::CMsgPARResetParameterToFactory& message) override;

private:
    void buildStatechart();
    void notifyAll();
    void notifyParameters();
    void sendPendingParameters();
    // The combination-changing requests are dropped while the machine runs.
    bool isRunning() const;
    void refreshAfterReset();

    bool itsIsRegistered = false;
    std::vector<PARI::CParameterPtr> itsPendingParameters;
    bool itsPublishingAllowed = false;
    uint16_t itsSnapshotDisabledTimeout = 100;
    uint16_t itsSnapshotEnabledTimeout = 333;
    CStitchManager* itsStitchManager = nullptr;
    CSwcOperations* itsOperations = nullptr;
    ISewingController* itsSewingController = nullptr;
    // The same facade, as the stitch manager's loading operations take it.
    CSewingController* itsFacade = nullptr;
};

} // namespace SWC
