/*
 * Reads one packet per execution, updates the entry of the foot control that sent it and then
 * takes one of three paths: measuring and pairing while the receiver requires it, waiting for the
 * newly paired foot control to report a mode other than 0, or moving the input in normal
 * operation. On each path the command ends with reportExecuted, either directly or once the
 * set-ids sub-command has ended. m_pairing, m_selected and m_accepted carry a pairing from packet
 * to packet, and the message receivers change them in between. The owner must be set before a
 * battery is checked or a candidate judged.
 */
#include "sensors_inputs/WFC/CFootControlDataChanged.h"

#include "io/IOPI/IIOPointMGR.h"
#include "platform/oxf/OXF.h"
#include "runtime/SYMI/ERunModes.h"
#include "sensors_inputs/WFC/CReadUniqueIdsFromAtmel.h"
#include "sensors_inputs/WFC/CSetUniqueIdsOnAtmel.h"
#include "sensors_inputs/WFC/CWirelessFootControl.h"
#include "sensors_inputs/WFC/CWirelessFootControlConnection.h"
#include "sensors_inputs/WFC/CWirelessFootControlInput.h"
#include "sensors_inputs/WFC/WFCTraceZone.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace WFC
{

namespace
{

IOPI::IIOPointMGR& registry()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "no I/O point registry");
    return *points;
}

std::string idText(const CUniqueId& id)
{
    // Built with an explicit length, so zero bytes inside the id stay part of the text.
    // Announcements carry this text and an acceptance is matched against it.
    return std::string(reinterpret_cast<const char*>(id.data()), id.size());
}

} // namespace

CWirelessPoints::CWirelessPoints()
    : input(std::make_unique<CWirelessFootControlInput>()),
      connection(std::make_unique<CWirelessFootControlConnection>())
{
    registry().registerIOPoint(CWirelessFootControlInput::NAME, input.get());
}

CWirelessPoints::~CWirelessPoints()
{
    // The registry may already be gone, and the name may by now belong to another point; only this
    // object's own input is taken out.
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr && points->getIOPoint(CWirelessFootControlInput::NAME) == input.get())
        static_cast<void>(points->unregisterIOPoint(CWirelessFootControlInput::NAME));
}

CFootControlDataChanged::CFootControlDataChanged(CSetUniqueIdsOnAtmel& setIds,
                                                 CReadUniqueIdsFromAtmel& readIds)
    : m_setIds(setIds), m_readIds(readIds), m_points(std::make_shared<CWirelessPoints>())
{
}

CFootControlDataChanged::~CFootControlDataChanged() = default;

void CFootControlDataChanged::initialize(SYMI::CStepTokenPtr)
{
    // The cast also gives null for a point that is no digital input, so the assertion covers a
    // wrong type as well as a null lookup.
    m_wiredConnection = dynamic_cast<IOPI::IDigitalInput*>(registry().getIOPoint(WIRED_CONNECTION));
    TCSI_ASSERT_TEXT(m_wiredConnection != nullptr, "no digital input \"diFootControlConnection\"");
    static_cast<void>(m_wiredConnection->activate());
}

void CFootControlDataChanged::openWiredInput()
{
    m_wiredInput = dynamic_cast<IOPI::IAnalogInput*>(registry().getIOPoint(WIRED_INPUT));
    TCSI_ASSERT_TEXT(m_wiredInput != nullptr, "no analog input \"aiFootControl\"");
    static_cast<void>(m_wiredInput->open());
    static_cast<void>(m_wiredInput->activate());
    // Until this is set, processPacket takes no wired reading, and without one no candidate's
    // statistics move.
    m_wiredInputOpen = true;
}

void CFootControlDataChanged::executeCommand()
{
    // The buffer is a member because the packet is only processed later, in onReadDone.
    read(m_packet, PACKET_LENGTH);
}

void CFootControlDataChanged::onReadDone(int)
{
    processPacket();
}

CFootControlEntry& CFootControlDataChanged::findOrAddEntry(const CUniqueId& id)
{
    auto found = std::find_if(m_footControls.begin(), m_footControls.end(),
                              [&](const auto& entry) { return entry->uniqueId == id; });
    if (found != m_footControls.end())
        return **found;
    if (m_footControls.size() >= MAX_FOOT_CONTROLS)
    {
        // Every foot control in range would otherwise be kept for as long as the program runs.
        const CUniqueId& paired = m_readIds.getFootControlId();
        // New entries go to the back, so the first match from the front is the oldest. The paired
        // foot control is passed over however old its entry is.
        auto oldest = std::find_if(m_footControls.begin(), m_footControls.end(),
                                   [&](const auto& entry) { return entry->uniqueId != paired; });
        if (oldest != m_footControls.end())
            m_footControls.erase(oldest);
    }
    // The number is 8 bits wide and wraps from 255 to 0, so it can repeat; entries are told apart
    // by uniqueId. The entry lives on the heap, so the returned reference survives a growing
    // vector.
    m_footControls.push_back(std::make_unique<CFootControlEntry>(m_nextNumber++, id));
    return *m_footControls.back();
}

CPairingCandidate& CFootControlDataChanged::findOrAddCandidate(const CFootControlEntry& entry)
{
    // m_selected points at an object owned by this vector. Whatever removes candidates must spare
    // the selected one or clear m_selected first.
    auto found = std::find_if(m_candidates.begin(), m_candidates.end(),
                              [&](const auto& c) { return c->uniqueId == entry.uniqueId; });
    if (found != m_candidates.end())
        return **found;
    if (m_candidates.size() >= MAX_FOOT_CONTROLS)
    {
        // As for the foot controls heard: ever new ids would grow the machine without end. The
        // oldest candidate goes, never the one selected for pairing.
        auto oldest = std::find_if(m_candidates.begin(), m_candidates.end(),
                                   [this](const auto& c) { return c.get() != m_selected; });
        if (oldest != m_candidates.end())
            m_candidates.erase(oldest);
    }
    m_candidates.push_back(std::make_unique<CPairingCandidate>(entry.myFCId, entry.uniqueId));
    return *m_candidates.back();
}

void CFootControlDataChanged::processPacket()
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_packet);
    CUniqueId id;
    std::memcpy(id.data(), bytes, id.size());
    // Low byte first: bytes 0x34 and 0x12 give 0x1234, which is 4660. The battery value is put
    // together the same way.
    const uint32_t position = static_cast<uint32_t>(bytes[5] | bytes[6] << 8);
    const uint8_t mode = bytes[7];
    const auto battery = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);

    CFootControlEntry& entry = findOrAddEntry(id);
    entry.FC_POS[0] = position;
    entry.myFCMode = mode;
    entry.myFCBatteryState = battery;

    // Tells a fresh wired measurement from a value left over from an earlier packet; only a fresh
    // one may count in the statistics.
    bool wiredRead = false;
    int connected = 0;
    if (m_wiredConnection != nullptr)
        static_cast<void>(m_wiredConnection->read(connected));
    if (connected != 0 && m_wiredInputOpen && m_wiredInput != nullptr)
    {
        // A failed read is no measurement: the entry keeps what it held.
        int wired = 0;
        if (m_wiredInput->read(wired, 1))
        {
            entry.wiredFC[0] = static_cast<uint32_t>(wired);
            wiredRead = true;
        }
    }

    if (m_readIds.pairingRequired())
        processPairingPacket(entry, wiredRead);
    else if (m_pairing)
    {
        // The receiver is paired by now but the machine is still in the pairing mode. Packets of
        // other foot controls, or with mode 0, are consumed without effect until the selected one
        // reports another mode.
        if (mode != 0 && m_selected != nullptr && entry.uniqueId == m_selected->uniqueId)
        {
            unlockAndReturn();
            stopPairing();
        }
        reportExecuted();
    }
    else
    {
        processNormalPacket(entry, position, battery);
        reportExecuted();
    }
}

void CFootControlDataChanged::processPairingPacket(CFootControlEntry& entry, bool wiredRead)
{
    CPairingCandidate& candidate = findOrAddCandidate(entry);
    candidate.myFCId = entry.myFCId;
    candidate.myFCMode = entry.myFCMode;
    // The index moves before the sample is stored, so it always names the newest sample; after
    // RING - 1 it returns to 0. Wireless and wired values share the index and so stay paired.
    candidate.sampleIndex =
        candidate.sampleIndex + 1 == CFootControlEntry::RING ? 0 : candidate.sampleIndex + 1;
    candidate.FC_POS[candidate.sampleIndex] = entry.FC_POS[0];
    candidate.wiredFC[candidate.sampleIndex] = entry.wiredFC[0];
    candidate.myFCBatteryState = entry.myFCBatteryState;
    if (wiredRead)
        candidate.updateStatistics();

    if (m_selected == nullptr)
    {
        const uint64_t nowMs = OXF::getTicks() * OXF::getTickMs();
        // With a start at 5000 ms and the pairing since stopped, a pedal pressed at 6500 ms starts
        // nothing and its candidate stays unannounced. A later packet, from 7000 ms on, tries
        // again.
        const bool mayStart =
            m_pairing || !m_pairingStartMs || nowMs - *m_pairingStartMs >= PAIRING_RESTART_MS;
        if (!candidate.announced)
        {
            if (candidate.FC_POS[candidate.sampleIndex] != 0 && mayStart)
            {
                // A pairing announces as many foot controls as it measures at once; a foot
                // control forgotten and heard again is not announced again.
                if (m_announced < MAX_ANNOUNCED)
                {
                    ++m_announced;
                    static_cast<void>(
                        WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedSender::
                            send(idText(candidate.uniqueId)));
                }
                else if (m_announced++ == MAX_ANNOUNCED)
                    trace(TCSI::eWarning, "more than " + std::to_string(MAX_ANNOUNCED) +
                                              " foot controls heard while pairing: the others "
                                              "are not announced");
                // Marked past the bound as well. The ninth candidate finds m_announced at 8, is
                // traced and leaves it at 9, so the tenth passes silently.
                candidate.announced = true;
                if (!m_pairing)
                    startPairing();
            }
        }
        else if (!m_pedalReported && !m_pairedConfirmed && judge(candidate))
        {
            static_cast<void>(
                WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedSender::
                    send(idText(candidate.uniqueId)));
            // One report per pairing: the first candidate to pass judge wins, and startPairing
            // clears the flag again.
            m_pedalReported = true;
        }
        reportExecuted();
    }
    else if (m_accepted)
        pair(m_selected->uniqueId, true); // this command ends with its sub-command
    else
        reportExecuted();
}

void CFootControlDataChanged::processNormalPacket(CFootControlEntry& entry, uint32_t position,
                                                  uint16_t battery)
{
    // Only the foot control that the receiver is paired with drives the machine.
    if (entry.uniqueId != m_readIds.getFootControlId())
    {
        // The flag lives in the entry, so a foot control that was forgotten and is heard again is
        // traced once more.
        if (!entry.refusedTraced)
        {
            entry.refusedTraced = true;
            trace(TCSI::eWarning, "packets of foot control " + toHex(entry.uniqueId) +
                                      ", which is not paired, are ignored");
        }
        return;
    }
    if (entry.myFCMode == 0)
        return;
    TCSI_ASSERT(m_owner != nullptr);
    if (battery > m_owner->getBatteryEmpty() || m_batteryWarned)
    {
        m_points->input->setWirelessPosition(position);
        // Both battery messages share m_batteryWarned, so whichever comes first is the only one.
        // With empty at 10 and low at 20, a first value of 15 moves the input and asks for the low
        // message.
        if (battery <= m_owner->getBatteryLow() && !m_batteryWarned)
        {
            static_cast<void>(UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(
                1, m_owner->getBatteryLowGUI()));
            m_batteryWarned = true;
        }
        return;
    }
    static_cast<void>(UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(
        1, m_owner->getBatteryEmptyGUI()));
    m_batteryWarned = true;
}

bool CFootControlDataChanged::judge(const CPairingCandidate& candidate) const
{
    TCSI_ASSERT(m_owner != nullptr);
    const int64_t measMin = m_owner->getPairingMeasurementsMin();
    const int64_t percMin = m_owner->getPairingPercentMin();
    if (candidate.followingHits() == 0)
        return false;
    // A lone candidate has no rival to compare with, so it needs half the measurements but twice
    // the percentage: minimums of 20 and 30 become 10 and 60.
    if (m_candidates.size() == 1)
        return candidate.total >= measMin / 2 && candidate.percent >= percMin * 2;
    // Being level is not enough: at 40 percent a candidate needs another one below 40. Two
    // candidates that follow equally well are therefore both held back.
    const bool betterThanAnother =
        std::any_of(m_candidates.begin(), m_candidates.end(), [&](const auto& other) {
            return other->uniqueId != candidate.uniqueId && other->percent < candidate.percent;
        });
    return betterThanAnother && candidate.total >= measMin && candidate.percent >= percMin;
}

void CFootControlDataChanged::startPairing()
{
    m_accepted = false;
    int32_t runMode = SYMI::LAST_RUNMODE;
    int32_t subMode = SYMI::LAST_SUBMODE;
    // Overwrites the defaults with the last known mode, so that the request changes the sub-mode
    // and keeps the run mode.
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    static_cast<void>(MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender::send(
        runMode, static_cast<int32_t>(SYMI::PairingWirelessFootControl)));
    m_pairing = true;
    m_pairingStartMs = OXF::getTicks() * OXF::getTickMs();
    m_pairedConfirmed = false;
    m_pedalReported = false;
}

void CFootControlDataChanged::stopPairing()
{
    m_pairing = false;
    stopTimer();
    // Cleared together with the candidates, since it would otherwise point at a deleted one.
    // m_pairingStartMs is kept, because the restart limit counts from the last start even after a
    // stop.
    m_selected = nullptr;
    m_candidates.clear();
    m_announced = 0;
}

void CFootControlDataChanged::unlockAndReturn()
{
    static_cast<void>(MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
                          CMsgMACUnlockAndChangeToPreviousSystemModeSender::send());
}

void CFootControlDataChanged::pair(const CUniqueId& footControl, bool on)
{
    if (on)
        m_setIds.setFootControlId(footControl);
    m_setIds.setPair(on);
    m_subCommand = &m_setIds;
    m_savedExecutor = m_setIds.getExecutor();
    // The sub-command must report here instead of to its usual executor. The saved one is put back
    // when it ends, whether it succeeded or failed.
    m_setIds.setExecutor(this);
    m_setIds.executeCommand();
}

void CFootControlDataChanged::onCommandExecuted()
{
    // Put back before reportExecuted, which may lead to the next command. A null executor is not
    // restored, as setExecutor asserts against it.
    if (m_savedExecutor != nullptr)
        m_setIds.setExecutor(m_savedExecutor);
    // From here on no pedal press is reported until the next pairing starts.
    if (m_subCommand == &m_setIds && m_setIds.getPair())
        m_pairedConfirmed = true;
    m_subCommand = nullptr;
    reportExecuted();
}

void CFootControlDataChanged::onCommandExecutionFailed()
{
    if (m_subCommand == &m_setIds)
    {
        // Tested before stopPairing, which clears m_pairing. Stopping also drops the selection, so
        // the next packet does not try the same pairing again.
        if (m_pairing)
            unlockAndReturn();
        stopPairing();
    }
    if (m_savedExecutor != nullptr)
        m_setIds.setExecutor(m_savedExecutor);
    m_subCommand = nullptr;
    // A failed sub-command still ends this command as executed; the failure only ends the pairing.
    reportExecuted();
}

void CFootControlDataChanged::receive(const WFCI::CMsgWFCAcceptNewFootControl& message)
{
    if (!message.getAccept())
    {
        if (m_pairing)
            unlockAndReturn();
        stopPairing();
        // Through the controller, as the reject-all message does, so that the set-ids command
        // never runs beside a command that reads the receiver's bytes.
        m_setIds.setPair(false);
        TCSI_ASSERT(m_owner != nullptr);
        m_owner->requestCommand(&m_setIds);
        return;
    }
    if (m_accepted)
        return;
    for (const auto& candidate : m_candidates)
    {
        if (idText(candidate->uniqueId) == message.getID())
        {
            // Only the choice is noted here. The pairing itself runs with the next packet, inside
            // this command's execution; an id that matches no candidate changes nothing.
            m_selected = candidate.get();
            m_accepted = true;
            return;
        }
    }
}

void CFootControlDataChanged::receive(const MACI::CMsgMACSystemModeChanged&)
{
    if (m_pairing)
        static_cast<void>(MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender::send(true));
}

void CFootControlDataChanged::receive(const MACI::CMsgMACRequestedSystemModeNotSet&)
{
    // The pairing mode was not entered, so nothing is unlocked and no return to the previous mode
    // is requested.
    if (m_pairing)
        stopPairing();
}

void CFootControlDataChanged::receive(const MSGI::CMsgTimer&)
{
    stopPairing();
}

} // namespace WFC
