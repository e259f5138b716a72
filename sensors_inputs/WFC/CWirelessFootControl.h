// The wireless foot control: the controller of the radio receiver's link on the channel
// "ioWirelessData". It owns the reader, the writer, the channel callback and the eight commands;
// whenever it is idle it reads one distribution byte and starts the command the byte asks for
// ('N': set-ids, 'f': foot-control data), one at a time. A connection runs the read-ids command
// first until a receiver has answered it (one that went before it answered leaves it to the
// next); later connections are not asked again. It publishes TAV_WIRELESS_AVAILABLE, carries the
// record "WFC_CWirelessFootControl", and unpairs on CMsgWFCRejectAllFeetControls.
//
//     ROOT
//       state_16 (default)       not connected
//                                ChannelConnected: availability true -> working
//                                ChannelDisconnected: availability false (stays)
//                                PrepareTerminate: detach (the receiver let go first, then the
//                                channel callback) -> terminated
//       working                  ChannelDisconnected: availability false, input 0 -> state_16
//                                PrepareTerminate: detach -> terminated
//         idle (default)         (entry: start the pending command, else read one byte)
//                                ReaderDone: distribute the byte -> distributingCmd
//                                ExecuteCommand: while the byte's read is out, kept pending;
//                                otherwise start it -> executingCmd
//         distributingCmd        CommandExecuted, CommandExecutionFailed -> idle
//           init (default)       ExecuteCommand: kept pending for the next idle
//           executingCmd
//       terminated
//
// A receiver that fails the request for its ids is let go (the reader lets one go that stays
// silent), so that the next receiver is served and asked for them.
//
// Without the channel nothing starts and the subsystem stays passive. Everything runs on the
// wireless foot control manager's thread; the channel's notifications arrive as events.
#pragma once

#include "io/IOPI/ICommunicationChannelCB.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/WFC/ICommandExecutor.h"
#include "sensors_inputs/WFC/IWFCReaderCB.h"
#include "sensors_inputs/WFC/IWFCWriterCB.h"
#include "sensors_inputs/WFCI/CMsgWFCRejectAllFeetControls.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace IOPI
{
class ICommunicationChannel;
}

namespace WFC
{

class CChannelCB;
class CFootControlDataChanged;
class CReadUniqueIdsFromAtmel;
class CSetUniqueIdsOnAtmel;
class CWFCReader;
class CWFCWriter;
class CWirelessFootControlInput;
class IWFCCommand;

class CWirelessFootControl
    : public OMReactive,
      public SERI::IComplexType,
      public IWFCReaderCB,
      public IWFCWriterCB,
      public ICommandExecutor,
      public IOPI::ICommunicationChannelCB,
      public WFCI::CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr const char* className = "WFC_CWirelessFootControl";
    static constexpr const char* CHANNEL = "ioWirelessData";
    static constexpr char DISTRIBUTE_SET_IDS = 'N';
    static constexpr char DISTRIBUTE_DATA = 'f';

    // On the manager's thread; an I/O point registry must be installed.
    explicit CWirelessFootControl(OMThread* thread);
    ~CWirelessFootControl() override;

    // Finds the channel and wires the commands, the reader and the writer.
    void resolveRelations();
    // The record "WFC_CWirelessFootControl" from the persistence manager, checked.
    void readConfiguration();
    // With the channel: opens it, starts reader, writer, commands and the statechart.
    void initialize(SYMI::CStepTokenPtr token);
    void prepareTerminate(SYMI::CStepTokenPtr token);
    // At the machine's start no wireless foot control is available until a receiver connects:
    // publishes false unless a connection came first, so that the screens that show the
    // wireless controls find an answer from the start.
    void publishInitialAvailability();
    void enterOtherMode() {}
    void enterPairingMode();

    bool isHardwarePresent() const { return m_hardwarePresent; }
    // Starts the command through the statechart (as the reject-all message does).
    void requestCommand(IWFCCommand* command);

    // The record, and what the data command reads of it.
    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    int32_t getBatteryEmpty() const { return m_batteryEmpty; }
    const std::string& getBatteryEmptyGUI() const { return m_batteryEmptyGUI; }
    int32_t getBatteryLow() const { return m_batteryLow; }
    const std::string& getBatteryLowGUI() const { return m_batteryLowGUI; }
    int32_t getPairingMeasurementsMin() const { return m_pairingMeasurementsMin; }
    int32_t getPairingPercentMin() const { return m_pairingPercentMin; }
    // Checks the record read since the last call (each missing key is named) and hands the
    // input its part.
    void configurationRead();
    // The keys the last read of the record lacked (in declaration order).
    const std::vector<std::string>& getMissingKeys() const { return m_missingKeys; }

    CFootControlDataChanged& getDataCommand() { return *m_data; }
    CReadUniqueIdsFromAtmel& getReadIdsCommand() { return *m_readIds; }
    CSetUniqueIdsOnAtmel& getSetIdsCommand() { return *m_setIds; }
    CWirelessFootControlInput& getInput();

    void onCommandExecuted() override;
    void onCommandExecutionFailed() override;
    void onReadDone(int received) override;
    void onReadAborted() override { m_distributionReadPending = false; }
    void onWriteDone() override {}

    // The channel's connection notifications, through the channel callback.
    void onConnected() override;
    void onDisconnected() override;
    void onDataReceived(uint32_t) override {}
    void onDataSent(uint32_t) override {}
    void onChannelClosed() override {}

    using WFCI::CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsReceiver::receive;
    void receive(const WFCI::CMsgWFCRejectAllFeetControls& message) override;

private:
    void post(OMEvent* event);
    void startCommand(IWFCCommand* command);
    void distributeCmd(int received);
    void publishAvailability(bool available);
    void terminateCommunication(const SYMI::CStepTokenPtr& token);

    IOPI::ICommunicationChannel* m_channel = nullptr;
    bool m_hardwarePresent = false;
    std::unique_ptr<CWFCReader> m_reader;
    std::unique_ptr<CWFCWriter> m_writer;
    std::unique_ptr<CChannelCB> m_channelCallback;
    // The eight commands in list order; the typed pointers below point into them.
    std::vector<std::unique_ptr<IWFCCommand>> m_commands;
    CReadUniqueIdsFromAtmel* m_readIds = nullptr;
    CSetUniqueIdsOnAtmel* m_setIds = nullptr;
    CFootControlDataChanged* m_data = nullptr;
    IWFCCommand* m_pendingCommand = nullptr;
    IWFCCommand* m_currentCommand = nullptr;
    char m_distributionByte = 0;
    // idle's read of the distribution byte has not ended yet.
    bool m_distributionReadPending = false;
    // A receiver answered the request for its ids.
    bool m_idsRead = false;
    std::optional<bool> m_lastAvailability;
    uint16_t m_objectId = 1;

    int32_t m_pairingMeasurementsMin = 0;
    int32_t m_pairingPercentMin = 0;
    int32_t m_batteryEmpty = 0;
    std::string m_batteryEmptyGUI;
    int32_t m_batteryLow = 0;
    std::string m_batteryLowGUI;
    // The input's keys, handed to it once the record was read.
    int32_t m_footControlTimeout = 10000;
    uint32_t m_wirelessBackward = 0;
    uint32_t m_fcBackward = 0;
    uint32_t m_wirelessDelta = 0;
    uint32_t m_wirelessOffset = 0;
    uint32_t m_wirelessOffsetDelta = 0;
    uint32_t m_fcOffset = 0;
    std::set<std::string> m_keysRead;
    std::vector<std::string> m_missingKeys;
};

} // namespace WFC
