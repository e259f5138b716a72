// The foot-control data command: started for the distribution byte 'f', it reads one 11-byte
// packet (unique id 5, position 2 low byte first, mode 1, battery 2 low byte first, 1 spare)
// and acts on it.
//
// Normal operation (the receiver holds a machine id): a packet of the paired foot control with
// a mode other than 0 moves "aiWirelessFootControl", unless the battery is empty; the first
// battery warning asks for one message box. Packets of other foot controls are traced once per
// foot control and move nothing.
//
// Pairing (the receiver holds no machine id): every foot control heard is a candidate, measured
// against the wired foot control that the operator presses at the same time. The first pressed
// pedal asks the machine controller for sub-mode 151 of the current run mode (and for the lock
// once it is there); a candidate that follows well enough is announced (candidates bounded by
// MAX_FOOT_CONTROLS, announcements by MAX_ANNOUNCED); the user interface's
// acceptance pairs it through the set-ids command, run as this command's sub-command; the first
// packet of it in paired mode unlocks and returns to the previous mode.
//
// Owns the input "aiWirelessFootControl" (registered under its name while it lives) and the
// connection "diWirelessFootControlConnection". Everything runs on the wireless foot control's
// thread, the message receivers included.
#pragma once

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IDigitalInput.h"
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/CMsgMACUnlockAndChangeToPreviousSystemMode.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "sensors_inputs/WFC/AWFCCommand.h"
#include "sensors_inputs/WFC/CFootControlEntry.h"
#include "sensors_inputs/WFC/ICommandExecutor.h"
#include "sensors_inputs/WFCI/CMsgWFCAcceptNewFootControl.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlDetected.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlPedalPressed.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace WFC
{

class CReadUniqueIdsFromAtmel;
class CSetUniqueIdsOnAtmel;
class CWirelessFootControlConnection;
class CWirelessFootControlInput;

// The two points of the wireless pedal, registered under their names while they live. Other
// subsystems poll them up to their own termination, so the manager keeps them beyond the
// statechart (sharePoints).
class CWirelessPoints
{
public:
    // An I/O point registry must be installed.
    CWirelessPoints();
    ~CWirelessPoints();
    CWirelessPoints(const CWirelessPoints&) = delete;
    CWirelessPoints& operator=(const CWirelessPoints&) = delete;

    std::unique_ptr<CWirelessFootControlInput> input;
    std::unique_ptr<CWirelessFootControlConnection> connection;
};

class CFootControlDataChanged
    : public AWFCCommand,
      public ICommandExecutor,
      public WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedSender,
      public WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedSender,
      public WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlReceiver,
      public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender,
      public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
          CMsgMACUnlockAndChangeToPreviousSystemModeSender,
      public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender
{
public:
    static constexpr uint32_t PACKET_LENGTH = 11;
    // More foot controls heard than this: the oldest one not paired is forgotten; so is the
    // oldest pairing candidate not selected.
    static constexpr size_t MAX_FOOT_CONTROLS = 32;
    // A pairing announces no more foot controls than the announcement's pool holds, so that
    // ever new ones never empty it.
    static constexpr size_t MAX_ANNOUNCED = 8;
    // A pairing starts at most once in this time: each start changes the system mode and opens
    // the pairing screen, so a receiver that keeps announcing new foot controls must not
    // restart it at the rate of its packets.
    static constexpr uint64_t PAIRING_RESTART_MS = 2000;
    static constexpr const char* WIRED_INPUT = "aiFootControl";
    static constexpr const char* WIRED_CONNECTION = "diFootControlConnection";

    // On the wireless foot control's thread; makes the two points (an I/O point registry must be
    // installed).
    CFootControlDataChanged(CSetUniqueIdsOnAtmel& setIds, CReadUniqueIdsFromAtmel& readIds);
    ~CFootControlDataChanged() override;

    void setOwner(CWirelessFootControl* owner) override { m_owner = owner; }
    // Activates the wired connection input; releases the token.
    void initialize(SYMI::CStepTokenPtr token) override;
    void executeCommand() override;
    void onReadDone(int received) override;
    void onWriteDone() override {}
    // The machine entered the pairing sub-mode: the wired pedal is measured from now on.
    virtual void openWiredInput();

    // The sub-command's end.
    void onCommandExecuted() override;
    void onCommandExecutionFailed() override;

    using MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver::receive;
    using MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver::receive;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    using WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlReceiver::receive;
    void receive(const WFCI::CMsgWFCAcceptNewFootControl& message) override;
    void receive(const MACI::CMsgMACSystemModeChanged& message) override;
    void receive(const MACI::CMsgMACRequestedSystemModeNotSet& message) override;
    void receive(const MSGI::CMsgTimer& message) override;

    // Acts on the packet in the buffer, as after a read.
    void processPacket();
    char* packetBuffer() { return m_packet; }

    CWirelessFootControlInput& getInput() { return *m_points->input; }
    std::shared_ptr<CWirelessPoints> sharePoints() const { return m_points; }
    bool isPairing() const { return m_pairing; }
    size_t getFootControlCount() const { return m_footControls.size(); }
    const std::vector<std::unique_ptr<CPairingCandidate>>& getCandidates() const
    {
        return m_candidates;
    }

    int32_t Timeout = 10000;

private:
    CFootControlEntry& findOrAddEntry(const CUniqueId& id);
    CPairingCandidate& findOrAddCandidate(const CFootControlEntry& entry);
    void processPairingPacket(CFootControlEntry& entry, bool wiredRead);
    void processNormalPacket(CFootControlEntry& entry, uint32_t position, uint16_t battery);
    bool judge(const CPairingCandidate& candidate) const;
    void startPairing();
    void stopPairing();
    void unlockAndReturn();
    void pair(const CUniqueId& footControl, bool on);

    CSetUniqueIdsOnAtmel& m_setIds;
    CReadUniqueIdsFromAtmel& m_readIds;
    CWirelessFootControl* m_owner = nullptr;
    char m_packet[PACKET_LENGTH] = {};
    bool m_batteryWarned = false;
    IWFCCommand* m_subCommand = nullptr;
    ICommandExecutor* m_savedExecutor = nullptr;
    uint8_t m_nextNumber = 0;
    std::vector<std::unique_ptr<CFootControlEntry>> m_footControls;
    std::vector<std::unique_ptr<CPairingCandidate>> m_candidates;
    CPairingCandidate* m_selected = nullptr;
    bool m_accepted = false;
    bool m_pairing = false;
    bool m_wiredInputOpen = false;
    bool m_pairedConfirmed = false;
    bool m_pedalReported = false;
    // Candidates announced (and heard past the bound) in this pairing.
    size_t m_announced = 0;
    // When the last pairing started (virtual ms), once one has.
    std::optional<uint64_t> m_pairingStartMs;
    std::shared_ptr<CWirelessPoints> m_points;
    IOPI::IAnalogInput* m_wiredInput = nullptr;
    IOPI::IDigitalInput* m_wiredConnection = nullptr;
};

} // namespace WFC
