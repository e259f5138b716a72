/*
 * Runs the link to the radio receiver as a statechart that the constructor builds and initialize
 * starts. Connection changes, finished reads and command results reach it as posted events, so its
 * transitions run one after another. In the usual round idle reads a byte, distributeCmd starts
 * the matching command, and the command's result posts the event that leads back to idle.
 * m_pendingCommand holds a command for the next idle, m_currentCommand the one whose result is
 * awaited. resolveRelations must run before initialize, which does nothing unless the channel was
 * found there.
 */
#include "sensors_inputs/WFC/CWirelessFootControl.h"

#include "io/IOPI/ICommunicationChannel.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMState.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/WFC/CChannelCB.h"
#include "sensors_inputs/WFC/CFootControlDataChanged.h"
#include "sensors_inputs/WFC/CReadUniqueIdsFromAtmel.h"
#include "sensors_inputs/WFC/CSetUniqueIdsOnAtmel.h"
#include "sensors_inputs/WFC/CWFCReader.h"
#include "sensors_inputs/WFC/CWFCTransferCommands.h"
#include "sensors_inputs/WFC/CWFCWriter.h"
#include "sensors_inputs/WFC/CWirelessFootControlInput.h"
#include "sensors_inputs/WFC/WFCEvents.h"
#include "sensors_inputs/WFC/WFCTraceZone.h"
#include "serialisation/SERI/CSimpleOptionalAttribute.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <utility>

namespace WFC
{

namespace
{

// An attribute of the record that notes its being read, so that a key missing from the record
// can be named; always written.
template <typename T> class CNotedAttribute : public SERI::CSimpleOptionalAttribute<T>
{
public:
    // The member's current value is passed as the default too, so a key the record lacks leaves
    // the member as it was.
    CNotedAttribute(const char* name, T* value, std::set<std::string>& read)
        : SERI::CSimpleOptionalAttribute<T>(name, value, *value), m_read(read)
    {
    }
    void read(SERI::IInputStreamer& streamer) override
    {
        m_read.insert(this->getName());
        SERI::CSimpleOptionalAttribute<T>::read(streamer);
    }
    // If a value equal to its default were left out of a written record, the next read would
    // report its key as missing.
    bool isDefault() const override { return false; }

private:
    std::set<std::string>& m_read;
};

template <typename T>
void declareNoted(SERI::ISerContext& context, const char* name, T& member,
                  std::set<std::string>& read)
{
    // The attribute lives just for this one serialize call, so its references to the member and to
    // the set cannot outlive them.
    CNotedAttribute<T> attribute(name, &member, read);
    context.serialize(attribute);
}

} // namespace

CWirelessFootControl::CWirelessFootControl(OMThread* thread) : OMReactive(thread)
{
    // The object is owned outside the framework, which therefore must not delete it when its
    // behaviour ends.
    setShouldDelete(false);
    m_reader = std::make_unique<CWFCReader>(thread);
    m_writer = std::make_unique<CWFCWriter>(thread);
    // The callback keeps references to the reader and the writer, so both must exist before it and
    // be destroyed after it.
    m_channelCallback = std::make_unique<CChannelCB>(*m_reader, *m_writer, this);

    // Built in order of dependency: set-ids refers to read-ids, and the data command refers to
    // both. The raw pointers are taken before the owners are moved into the list; they stay valid
    // because moving a unique_ptr does not move the object it owns.
    auto readIds = std::make_unique<CReadUniqueIdsFromAtmel>();
    auto setIds = std::make_unique<CSetUniqueIdsOnAtmel>(*readIds);
    auto data = std::make_unique<CFootControlDataChanged>(*setIds, *readIds);
    m_readIds = readIds.get();
    m_setIds = setIds.get();
    m_data = data.get();
    m_commands.push_back(std::make_unique<CSendData>());
    m_commands.push_back(std::make_unique<CReceiveData>());
    m_commands.push_back(std::make_unique<CGetModeInfo>());
    m_commands.push_back(std::make_unique<CAtmelModeInfo>());
    m_commands.push_back(std::move(readIds));
    m_commands.push_back(std::move(setIds));
    m_commands.push_back(std::move(data));
    m_commands.push_back(std::make_unique<CFootControlProcessorModeInfo>());
    for (const auto& command : m_commands)
        command->setOwner(this);
    // Preloaded so that the first idle after a connection asks for the ids before it reads a
    // distribution byte.
    m_pendingCommand = m_readIds;

    OMLeafState& state16 = root().leaf("state_16");
    OMOrState& working = root().orState("working");
    OMLeafState& idle = working.leaf("idle");
    OMOrState& distributingCmd = working.orState("distributingCmd");
    OMLeafState& init = distributingCmd.leaf("init");
    OMLeafState& executingCmd = distributingCmd.leaf("executingCmd");
    OMLeafState& terminated = root().leaf("terminated");

    // Shared by state_16 and working, because termination may be requested with or without a
    // receiver connected; the token travels in the event.
    const auto terminate = [this](evWFCPrepareTerminate& e) {
        terminateCommunication(e.getToken());
    };
    state16
        .on<evWFCChannelConnected>(working,
                                   [this] {
                                       // A receiver that was let go before its ids were read:
                                       // the next one is asked for them.
                                       if (!m_idsRead && m_pendingCommand == nullptr)
                                           m_pendingCommand = m_readIds;
                                       publishAvailability(true);
                                   })
        .on<evWFCChannelDisconnected>([this] { publishAvailability(false); })
        .on<evWFCPrepareTerminate>(terminated, terminate);
    // Handled on the outer state, so a lost connection ends idle and a running command alike. The
    // input is reset as well, since a pedal held down at that moment can no longer report its
    // release.
    working
        .on<evWFCChannelDisconnected>(state16,
                                      [this] {
                                          publishAvailability(false);
                                          getInput().resetPosition();
                                      })
        .on<evWFCPrepareTerminate>(terminated, terminate);
    // The slot is emptied as the command is posted, so it runs once. It is posted rather than
    // started here, so that idle's own ExecuteCommand handler makes the transition to
    // executingCmd.
    idle.onEntry([this] {
            if (m_pendingCommand != nullptr)
                post(new evWFCExecuteCommand(std::exchange(m_pendingCommand, nullptr)));
            else
            {
                // Bytes that start no command are skipped (a block at a time where the reader
                // receives in blocks) instead of taking a round each.
                static const char distributionBytes[] = {DISTRIBUTE_SET_IDS, DISTRIBUTE_DATA, 0};
                // Set before the read is issued: onReadAborted clears the flag directly, and an
                // abort from within read would otherwise be overwritten, leaving later commands
                // waiting for a read that is gone.
                m_distributionReadPending = true;
                m_reader->read(&m_distributionByte, 1, this, distributionBytes);
            }
        })
        .on<evWFCReaderDone>(distributingCmd,
                             [this](evWFCReaderDone& e) {
                                 m_distributionReadPending = false;
                                 distributeCmd(e.received);
                             })
        .on<evWFCExecuteCommand>([this, &executingCmd](evWFCExecuteCommand& e) {
            // The receiver's next bytes belong to the distribution byte's read: a command
            // started now would lose its answer to it. The byte's command runs first.
            if (m_distributionReadPending)
                m_pendingCommand = e.command;
            else
                transitionTo(executingCmd, [this, command = e.command] { startCommand(command); });
        });
    // A failed command leads back to idle just as a finished one does; entering idle again starts
    // the pending command or issues the next read.
    distributingCmd.on<evWFCCommandExecuted>(idle).on<evWFCCommandExecutionFailed>(idle);
    // Started beside the distributed command, both could write at once: the next idle starts it.
    init.on<evWFCExecuteCommand>([this](evWFCExecuteCommand& e) { m_pendingCommand = e.command; });
}

// Queued events are cancelled first, as their handlers use the members released below. The
// callback goes before the writer and the reader it refers to.
CWirelessFootControl::~CWirelessFootControl()
{
    cancelEvents();
    m_channelCallback.reset();
    m_writer.reset();
    m_reader.reset();
    m_commands.clear();
}

CWirelessFootControlInput& CWirelessFootControl::getInput()
{
    return m_data->getInput();
}

// Takes a freshly allocated event; a null event or a refused send is a broken invariant, because a
// lost result event would leave the statechart waiting in distributingCmd.
void CWirelessFootControl::post(OMEvent* event)
{
    TCSI_ASSERT_TEXT(event != nullptr && OMReactive::send(event),
                     "a wireless foot control event was refused");
}

// A missing registry, a missing point and a point of another type all leave m_hardwarePresent
// false, which keeps initialize from doing anything. Just the wrong type is traced, since a
// machine without the receiver is a normal case.
void CWirelessFootControl::resolveRelations()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    IOPI::IIOPoint* point = points != nullptr ? points->getIOPoint(CHANNEL) : nullptr;
    m_channel = dynamic_cast<IOPI::ICommunicationChannel*>(point);
    if (m_channel == nullptr)
    {
        if (point != nullptr)
            trace(TCSI::eError, std::string("I/O point \"") + CHANNEL +
                                    "\" is no communication channel; the wireless foot control "
                                    "stays passive");
        return;
    }
    m_hardwarePresent = true;
    static_cast<void>(m_reader->resolveRelations());
    static_cast<void>(m_writer->resolveRelations());
    for (const auto& command : m_commands)
    {
        command->setReader(m_reader.get());
        command->setWriter(m_writer.get());
        command->setExecutor(this);
        static_cast<void>(command->resolveRelations());
    }
}

// The load result can be ignored because configurationRead judges by the keys that were seen. With
// no manager or no record, all fourteen are named as missing.
void CWirelessFootControl::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence != nullptr)
        static_cast<void>(persistence->loadObject(this));
    configurationRead();
}

// The names must match the table in configurationRead: a key added here alone is never reported
// when missing, and one added there alone is reported on each read.
void CWirelessFootControl::serializeAttributes(SERI::ISerContext& context)
{
    // Also called to write the record (the persistence stores an imported one): the keys read
    // are collected until configurationRead looks at them.
    declareNoted(context, "FootControlTimeout", m_footControlTimeout, m_keysRead);
    declareNoted(context, "Timeout", m_data->Timeout, m_keysRead);
    declareNoted(context, "PairingMeasurementsMin", m_pairingMeasurementsMin, m_keysRead);
    declareNoted(context, "PairingPercentMin", m_pairingPercentMin, m_keysRead);
    declareNoted(context, "BatteryEmpty", m_batteryEmpty, m_keysRead);
    declareNoted(context, "BatteryEmptyGUI", m_batteryEmptyGUI, m_keysRead);
    declareNoted(context, "BatteryLow", m_batteryLow, m_keysRead);
    declareNoted(context, "BatteryLowGUI", m_batteryLowGUI, m_keysRead);
    declareNoted(context, "WirelessBackward", m_wirelessBackward, m_keysRead);
    declareNoted(context, "FCBackward", m_fcBackward, m_keysRead);
    declareNoted(context, "WirelessDelta", m_wirelessDelta, m_keysRead);
    declareNoted(context, "WirelessOffset", m_wirelessOffset, m_keysRead);
    declareNoted(context, "WirelessOffsetDelta", m_wirelessOffsetDelta, m_keysRead);
    declareNoted(context, "FCOffset", m_fcOffset, m_keysRead);
}

void CWirelessFootControl::configurationRead()
{
    // Written records name every key. A key missing from the one read is named; those without a
    // default read 0, the others keep their default.
    struct SKey
    {
        // At most one of the two pointers is set. Both null marks a key that keeps its present
        // value, such as FootControlTimeout with its 10000.
        const char* name;
        int32_t* signedValue;
        uint32_t* unsignedValue;
    };
    const SKey keys[] = {{"FootControlTimeout", nullptr, nullptr},
                         {"Timeout", nullptr, nullptr},
                         {"PairingMeasurementsMin", &m_pairingMeasurementsMin, nullptr},
                         {"PairingPercentMin", &m_pairingPercentMin, nullptr},
                         {"BatteryEmpty", &m_batteryEmpty, nullptr},
                         {"BatteryEmptyGUI", nullptr, nullptr},
                         {"BatteryLow", &m_batteryLow, nullptr},
                         {"BatteryLowGUI", nullptr, nullptr},
                         {"WirelessBackward", nullptr, &m_wirelessBackward},
                         {"FCBackward", nullptr, &m_fcBackward},
                         {"WirelessDelta", nullptr, &m_wirelessDelta},
                         {"WirelessOffset", nullptr, &m_wirelessOffset},
                         {"WirelessOffsetDelta", nullptr, &m_wirelessOffsetDelta},
                         {"FCOffset", nullptr, &m_fcOffset}};
    // Emptied on each call, so the list describes the latest read and does not grow over several.
    m_missingKeys.clear();
    for (const SKey& key : keys)
    {
        if (m_keysRead.count(key.name) != 0)
            continue;
        m_missingKeys.emplace_back(key.name);
        trace(TCSI::eError,
              std::string(className) + ": key \"" + key.name + "\" is missing from the record");
        if (key.signedValue != nullptr)
            *key.signedValue = 0;
        if (key.unsignedValue != nullptr)
            *key.unsignedValue = 0;
    }
    // Forgotten now, or a key seen in this record would hide its absence from the next one.
    m_keysRead.clear();
    CWirelessFootControlInput::SConfiguration c;
    c.fcBackward = m_fcBackward;
    c.fcOffset = m_fcOffset;
    c.footControlTimeout = m_footControlTimeout;
    c.wirelessBackward = m_wirelessBackward;
    c.wirelessDelta = m_wirelessDelta;
    c.wirelessOffset = m_wirelessOffset;
    c.wirelessOffsetDelta = m_wirelessOffsetDelta;
    // A missing WirelessDelta was set to 0 above and is refused here; the input then goes on with
    // the configuration it had.
    if (!getInput().setConfiguration(c))
        trace(TCSI::eError,
              std::string(className) + ": " + CWirelessFootControlInput::checkConfiguration(c));
}

// Without the channel it returns without failing the token, so the start-up step is not refused
// for a machine that has no receiver.
void CWirelessFootControl::initialize(SYMI::CStepTokenPtr token)
{
    if (!m_hardwarePresent)
        return;
    TCSI_ASSERT(m_channel != nullptr);
    TCSI_ASSERT_TEXT(m_channel->open(), "the wireless channel refused to open");
    TCSI_ASSERT_TEXT(m_channel->setCallback(m_channelCallback.get()),
                     "the wireless channel refused its callback");
    // The reader and the writer get their channel before they start, and the statechart starts
    // last, so its first idle finds reader, writer and commands initialised.
    m_writer->setChannel(m_channel);
    m_reader->setChannel(m_channel, CHANNEL);
    m_writer->initialize(token);
    m_reader->initialize(token);
    for (const auto& command : m_commands)
        command->initialize(token);
    if (!startBehavior())
        token.get()->fail();
}

// Posted instead of done here, so that the detaching runs as a transition and cannot cut into
// another one.
void CWirelessFootControl::prepareTerminate(SYMI::CStepTokenPtr token)
{
    post(new evWFCPrepareTerminate(token));
}

void CWirelessFootControl::terminateCommunication(const SYMI::CStepTokenPtr& token)
{
    TCSI_ASSERT_TEXT(m_channel != nullptr, "the wireless foot control ends without its channel");
    // The receiver is let go first, so no completion of the channel is out once the callback
    // goes (a receiver that sends while the machine ends); a channel that is not active answers
    // false, which is no fault.
    static_cast<void>(m_channel->deactivate());
    TCSI_ASSERT_TEXT(m_channel->removeCallback(m_channelCallback.get()),
                     "the wireless channel refused to let its callback go");
    m_reader->prepareTerminate(token);
    m_writer->prepareTerminate(token);
    for (const auto& command : m_commands)
        command->prepareTerminate(token);
}

// Goes straight to the data command, without the statechart, so it neither waits for idle nor
// needs a connection.
void CWirelessFootControl::enterPairingMode()
{
    m_data->openWiredInput();
}

void CWirelessFootControl::requestCommand(IWFCCommand* command)
{
    post(new evWFCExecuteCommand(command));
}

// The command is noted before it runs, because it may report its result from within
// executeCommand, and both result handlers look at m_currentCommand.
void CWirelessFootControl::startCommand(IWFCCommand* command)
{
    m_currentCommand = command;
    command->executeCommand();
}

// Clearing the current command first makes a round without a command end with none, so
// onCommandExecuted takes it neither for read ids nor for an established receiver.
void CWirelessFootControl::distributeCmd(int received)
{
    m_currentCommand = nullptr;
    // With nothing received, the byte may still be the one from the round before: after an 'f',
    // looking at it would start the data command again.
    if (received == 0)
    {
        onCommandExecuted();
        return;
    }
    switch (m_distributionByte)
    {
    case DISTRIBUTE_SET_IDS:
        startCommand(m_setIds);
        break;
    case DISTRIBUTE_DATA:
        startCommand(m_data);
        break;
    // A stray byte still has to end its round: the event posted here is what takes the statechart
    // from distributingCmd back to idle.
    default:
        onCommandExecuted();
        break;
    }
}

void CWirelessFootControl::publishInitialAvailability()
{
    if (!m_lastAvailability.has_value())
        publishAvailability(false);
}

// Publishes changes only. An empty m_lastAvailability equals neither value, so the first call gets
// through: false, false, true sends false once and then true.
void CWirelessFootControl::publishAvailability(bool available)
{
    if (m_lastAvailability == available)
        return;
    m_lastAvailability = available;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_WIRELESS_AVAILABLE, new PARI::CVariant(available))));
}

void CWirelessFootControl::onCommandExecuted()
{
    if (m_currentCommand == m_readIds)
        m_idsRead = true;
    // A receiver that has answered a command (the ids first) holds the channel against
    // newcomers; one that only sends stray bytes does not.
    if (m_currentCommand != nullptr && m_channel != nullptr)
        m_channel->notePeerEstablished();
    post(new evWFCCommandExecuted());
}

// deactivate stands last in the condition because it acts: it must run just for read-ids that was
// never answered. m_idsRead stays false and the pending slot is empty, so the next
// ChannelConnected queues read-ids again.
void CWirelessFootControl::onCommandExecutionFailed()
{
    // A receiver that does not complete the handshake would keep every other receiver out for
    // as long as it stays: it is let go, and the channel serves the next one.
    // (One that went meanwhile is gone already.)
    if (m_currentCommand == m_readIds && !m_idsRead && m_channel != nullptr &&
        m_channel->deactivate())
        trace(TCSI::eWarning, std::string("the receiver on channel \"") + CHANNEL +
                                  "\" did not answer the request for its ids: it is let go, so "
                                  "that the next receiver is served");
    post(new evWFCCommandExecutionFailed());
}

// Hands the count over as an event, so the byte is evaluated in idle's transition and not in the
// reader's call; 0 is passed on too and ends the round in distributeCmd.
void CWirelessFootControl::onReadDone(int received)
{
    post(new evWFCReaderDone(received));
}

void CWirelessFootControl::onConnected()
{
    post(new evWFCChannelConnected());
}

void CWirelessFootControl::onDisconnected()
{
    post(new evWFCChannelDisconnected());
}

// The pair flag is set before the request, because the command may start only later, once the
// statechart is idle.
void CWirelessFootControl::receive(const WFCI::CMsgWFCRejectAllFeetControls&)
{
    m_setIds->setPair(false);
    requestCommand(m_setIds);
}

} // namespace WFC
