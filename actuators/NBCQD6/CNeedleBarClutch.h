// The needle bar clutch: one magnet ("doNbcMagnet") uncouples the needle bar from the main
// shaft, so that the shaft turns without moving the needle. The magnet is switched only as the
// shaft enters two fixed windows: it goes on at "NBC_DeclutchForward" (the needle bar counts as
// uncoupled MagnetSwitchOnTime later) and off at "NBC_ClutchForward" (coupled again
// MagnetSwitchOffTime later). The sewing controller asks for either with
// CMsgNBCSetNeedleBarClutch and allows declutching with CMsgNBCEnableDeclutch; while it is
// allowed the shaft is held to MaxSpeed in the declutch window. Every change of the coupling is
// reported (CMsgNBCStateChanged). A magnet held over a standing shaft goes off after
// MagnetDwellTime. Basting (CMsgNBCSetBastingMagnet) switches the magnet at once, without
// windows and without reports.
//
//     ROOT
//       deInitialized
//       clutchingAndDeclutching              evNBCDeInit: magnet off and released --> deInitialized
//         triggerDeclutching                 evNBCDeclutchIsDisabled --> triggerClutching
//                                            evNBCClutch --> clutching
//           triggerDeclutching_idle          evNBCOnDeclutchPosition --> gettingEncoderPosition
//                                            evNBCDeclutch --> declutch
//                                            evNBCDoClutchTriggered --> triggerClutching
//           gettingEncoderPosition           evNBCDoClutchTriggered: report a pending
//                                            uncoupling --> triggerClutching
//             stopped      (MagnetDwellTime) evNBCDeclutch --> stopped, evNBCTimeElapsed -->
//                                            currentOff, evNBCMainDriveMoved --> declutched
//             declutching                    evNBCTimeElapsed: uncoupled --> triggerClutching
//               declutchingDoClutch (OnTime) evNBCOnClutchPosition --> clutching
//               declutched   report false    evNBCMainDriveStopped --> stopped
//               declutch     magnet on (OnTime) evNBCOnClutchPosition --> clutching,
//                                            evNBCTimeElapsed --> declutched,
//                                            evNBCDoClutchTriggered --> declutchingDoClutch
//             currentOff   magnet off        evNBCDeclutch --> declutch,
//                                            evNBCMainDriveMoved --> declutched
//         triggerClutching                   evNBCDoDeclutchTriggered --> triggerDeclutching
//                                            evNBCDeclutch --> declutch
//           idle                             evNBCDoDeclutchTriggered --> triggerDeclutching
//                                            evNBCOnClutchPosition: report a pending
//                                            uncoupling --> clutching; evNBCClutch --> clutching
//           clutchingDoDeclutch (OffTime)    exit: report true; evNBCOnDeclutchPosition: report
//                                            true; evNBCTimeElapsed --> triggerDeclutching
//           clutching    magnet off (OffTime) evNBCDoDeclutchTriggered --> clutchingDoDeclutch,
//                                            evNBCTimeElapsed --> clutched
//           clutched     report true         evNBCOnDeclutchPosition: report true
//
// A timed state runs the object's message timer from entry to exit and is left on its first
// evNBCTimeElapsed. Both idle states hold the magnet, when it is on, over a standing shaft for
// MagnetDwellTime only: a clutch command or a withdrawn permission reaches them with the magnet
// still on, and a standing shaft brings no clutch window to switch it off.
//
// Everything runs on the manager's thread ("NBC"): the object is built there, so its receivers
// and timer belong to it, and every handler posts an event to itself. The object is the
// configuration record "NBCQD6_CNeedleBarClutch".
#pragma once

#include "actuators/NBCI/CMsgNBCEnableDeclutch.h"
#include "actuators/NBCI/CMsgNBCSetNeedleBarClutch.h"
#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "actuators/NBCI/INeedleBarClutch.h"
#include "actuators/NBCQD6/CMsgNBCSetBastingMagnet.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>
#include <utility>

namespace IOPI
{
class IDigitalOutput;
}

namespace NBCQD6
{

class CNeedleBarClutch
    : public OMReactive,
      public NBCI::INeedleBarClutch,
      public SERI::IComplexType,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
      public NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchReceiver,
      public CMsgNBCSetBastingMagnet::CMsgNBCSetBastingMagnetReceiver,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchReceiver
{
public:
    static constexpr const char* className = "NBCQD6_CNeedleBarClutch";
    static constexpr const char* MAGNET_NAME = "doNbcMagnet";
    static constexpr const char* s_declutchForwardWindowName = "NBC_DeclutchForward";
    static constexpr const char* s_declutchBackwardWindowName = "NBC_DeclutchBackward";

    // Built on thread, which runs everything of the clutch; a null thread is a broken
    // invariant.
    explicit CNeedleBarClutch(OMThread* thread);
    ~CNeedleBarClutch() override;

    // Finds the magnet output; false (with an error trace naming it) without a point registry,
    // without the point or with a point that is no digital output.
    bool resolveRelations();
    // Opens, activates and switches off the magnet, starts the statechart (idle) and subscribes
    // the two forward windows; any failure fails the token and subscribes nothing.
    void initialize(SYMI::CStepTokenPtr token);
    void start() {}
    // Ends the clutch's work in its own step; the token is held until then. When the queue
    // refuses the event the magnet goes off and is released at once.
    void deInit(SYMI::CStepTokenPtr token);
    void onPowerDown() { deInit(SYMI::CStepTokenPtr()); }
    OMThread* getThread() const { return m_thread; }

    using CMsgNBCSetBastingMagnet::CMsgNBCSetBastingMagnetReceiver::receive;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    using NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchReceiver::receive;
    using NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchReceiver::receive;
    using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const NBCI::CMsgNBCEnableDeclutch& message) override;
    void receive(const NBCI::CMsgNBCSetNeedleBarClutch& message) override;
    void receive(const CMsgNBCSetBastingMagnet& message) override;
    void receive(const UMSI::CMsgUMSDriveState& message) override;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void receive(const MSGI::CMsgTimer& message) override;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    void setTimes(uint16_t switchOnMs, uint16_t switchOffMs, uint16_t dwellMs, uint32_t maxSpeed)
    {
        m_magnetSwitchOnTime = switchOnMs;
        m_magnetSwitchOffTime = switchOffMs;
        m_magnetDwellTime = dwellMs;
        m_maxSpeed = maxSpeed;
    }
    uint16_t getMagnetSwitchOnTime() const { return m_magnetSwitchOnTime; }
    uint16_t getMagnetSwitchOffTime() const { return m_magnetSwitchOffTime; }
    uint16_t getMagnetDwellTime() const { return m_magnetDwellTime; }
    uint32_t getMaxSpeed() const { return m_maxSpeed; }
    bool isNeedleBarDeclutched() const { return m_needleBarDeclutched; }
    bool isDeclutchEnabled() const { return m_declutchEnabled; }
    bool isBastingMode() const { return m_bastingMode; }
    bool areWindowsRegistered() const { return m_windowsRegistered; }

private:
    void buildStates();
    // A state that runs the message timer with the period from entry to exit.
    void timed(OMState& state, const uint16_t& periodMs);
    // Both idle states: a magnet that is on goes off after MagnetDwellTime over a standing
    // shaft.
    void limitHeldMagnet(OMState& state);
    void startTimer(uint16_t periodMs);

    // Posts an event to the statechart; a refusal is traced with the event's name.
    template <class E, class... A> void post(A&&... args);
    void registerPositionWindows();
    void unregisterPositionWindows();
    void setMagnet(bool on);
    // Magnet off, deactivated (a refusal fails the token), windows left.
    void release(SYMI::CStepTokenPtr& token);
    void report(bool clutched);
    void reportPendingDeclutched();

    OMThread* m_thread;
    bool m_needleBarDeclutched = false;
    std::string m_clutchBackwardWindowName = "NBC_ClutchBackward";
    std::string m_clutchForwardWindowName = "NBC_ClutchForward";
    uint16_t m_magnetDwellTime = 0;
    uint16_t m_magnetSwitchOffTime = 0;
    uint16_t m_magnetSwitchOnTime = 0;
    uint32_t m_maxSpeed = 0;
    bool m_declutchEnabled = false;
    bool m_bastingMode = false;
    bool m_windowsRegistered = false;
    IOPI::IDigitalOutput* m_magnet = nullptr;
    bool m_magnetOn = false;
    // The dwell limit of an idle state runs.
    bool m_dwellRunning = false;
    uint16_t m_objectId = 1;
    NBCI::CMsgNBCStateChanged::CMsgNBCStateChangedSender m_stateSender;
    UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedSender m_maxSpeedSender;
};

} // namespace NBCQD6
