// Fuzz target: the radio receiver's answers to the wireless foot control's commands, through
// the real reader and writer on a scripted channel. The first byte chooses the command (0 read
// the ids, 1 pair, 2 unpair, 3 foot-control data packets of a paired receiver, 4 packets while
// the receiver needs pairing, with the wired pedal measured); the rest are steps
// [kind][length][bytes]: kind 0 hands the bytes to a pending receive (at most its length, so
// answers split and run short; the length is also the wired pedal's value), 1 completes a
// pending send, 2 closes the channel, 3 drops the link and connects it again. The data command
// reads the next packet as soon as it reported the last. Every input starts on a fresh
// connection. Never a crash, a broken invariant or a hang; a run reports at most once, and the
// read-ids command never counts more than five retries.
#include "fuzz/FuzzFramework.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/ICommunicationChannel.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "sensors_inputs/WFC/CChannelCB.h"
#include "sensors_inputs/WFC/CFootControlDataChanged.h"
#include "sensors_inputs/WFC/CReadUniqueIdsFromAtmel.h"
#include "sensors_inputs/WFC/CSetUniqueIdsOnAtmel.h"
#include "sensors_inputs/WFC/CWFCReader.h"
#include "sensors_inputs/WFC/CWFCWriter.h"
#include "sensors_inputs/WFC/CWirelessFootControl.h"
#include "sensors_inputs/WFC/ICommandExecutor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

// One send and one receive pending at most, as a real channel; it answers only when told.
class CScriptedChannel : public IOPI::ICommunicationChannel
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    bool receive(char* buffer, uint32_t length) override
    {
        m_buffer = buffer;
        m_length = length;
        return true;
    }
    bool setCallback(IOPI::ICommunicationChannelCB*) override { return true; }
    bool send(const char*, uint32_t) override
    {
        sending = true;
        return true;
    }
    bool configure(int32_t, int32_t) override { return false; }
    bool removeCallback(IOPI::ICommunicationChannelCB*) override { return true; }

    // The bytes into the pending receive; how many, or -1 without one.
    int deliver(const uint8_t* data, size_t size)
    {
        if (m_buffer == nullptr)
            return -1;
        const auto count = static_cast<uint32_t>(std::min<size_t>(size, m_length));
        std::memcpy(m_buffer, data, count);
        m_buffer = nullptr;
        return static_cast<int>(count);
    }
    void forget()
    {
        m_buffer = nullptr;
        sending = false;
    }

    bool sending = false;

private:
    char* m_buffer = nullptr;
    uint32_t m_length = 0;
};

struct CReports : WFC::ICommandExecutor
{
    void onCommandExecuted() override { ++count; }
    void onCommandExecutionFailed() override { ++count; }
    int count = 0;
};

// The wired foot control, plugged in, at the value the last step set.
struct CWiredPedal : IOPI::IAnalogInput
{
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMin() override { return 0; }
    uint32_t getRangeMax() override { return 185; }
    bool read(int& v, uint16_t) override
    {
        v = value;
        return true;
    }
    int value = 0;
};

struct CWiredConnection : IOPI::IDigitalInput
{
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMin() override { return 0; }
    uint32_t getRangeMax() override { return 1; }
    bool read(int& v) override
    {
        v = 1;
        return true;
    }
    bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
};

struct SLink
{
    CScriptedChannel channel;
    std::unique_ptr<WFC::CWFCReader> reader;
    std::unique_ptr<WFC::CWFCWriter> writer;
    std::unique_ptr<WFC::CChannelCB> callback;
    CReports reports;
    WFC::CReadUniqueIdsFromAtmel readIds;
    std::unique_ptr<WFC::CSetUniqueIdsOnAtmel> setIds;
    CWiredPedal pedal;
    CWiredConnection connection;
    // Only its commands are used (their settings all 0): the statechart is never started.
    std::unique_ptr<WFC::CWirelessFootControl> control;
};

// Made on the framework thread at the first call.
SLink& link(fuzzframework::CFrameworkThread& framework)
{
    static SLink* made = [&framework] {
        OMThread* thread = framework.getThread();
        auto* l = new SLink();
        if (IOPI::IIOPointMGR::getInstance() == nullptr)
            IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiFootControl", &l->pedal);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("diFootControlConnection",
                                                          &l->connection);
        l->reader = std::make_unique<WFC::CWFCReader>(thread);
        l->writer = std::make_unique<WFC::CWFCWriter>(thread);
        l->reader->setChannel(&l->channel, "ioWirelessData");
        l->writer->setChannel(&l->channel);
        l->reader->initialize(SYMI::CStepTokenPtr());
        l->writer->initialize(SYMI::CStepTokenPtr());
        l->callback = std::make_unique<WFC::CChannelCB>(*l->reader, *l->writer, nullptr);
        l->setIds = std::make_unique<WFC::CSetUniqueIdsOnAtmel>(l->readIds);
        for (WFC::IWFCCommand* command : {static_cast<WFC::IWFCCommand*>(&l->readIds),
                                          static_cast<WFC::IWFCCommand*>(l->setIds.get())})
        {
            command->setExecutor(&l->reports);
            command->setReader(l->reader.get());
            command->setWriter(l->writer.get());
        }
        framework.run([l, thread] {
            l->control = std::make_unique<WFC::CWirelessFootControl>(thread);
            for (WFC::IWFCCommand* command :
                 {static_cast<WFC::IWFCCommand*>(&l->control->getDataCommand()),
                  static_cast<WFC::IWFCCommand*>(&l->control->getReadIdsCommand()),
                  static_cast<WFC::IWFCCommand*>(&l->control->getSetIdsCommand())})
            {
                command->setExecutor(&l->reports);
                command->setReader(l->reader.get());
                command->setWriter(l->writer.get());
            }
            l->control->getDataCommand().initialize(SYMI::CStepTokenPtr());
            l->control->getDataCommand().openWiredInput();
        });
        return l;
    }();
    return *made;
}

void check(const SLink& l)
{
    if (l.reports.count > 1 ||
        l.readIds.getRetryCount() > WFC::CReadUniqueIdsFromAtmel::MAX_RETRIES)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzframework::CFrameworkThread& framework = fuzzframework::CFrameworkThread::instance();
    SLink& l = link(framework);
    const int command = data[0] % 5;
    WFC::CFootControlDataChanged& packets = l.control->getDataCommand();
    // A fresh connection: whatever the last input left pending is released.
    l.callback->onDisconnected();
    l.callback->onConnected();
    OXF::waitAllIdle();
    framework.run([&] {
        l.channel.forget();
        l.reports.count = 0;
        if (command >= 3)
        {
            WFC::CReadUniqueIdsFromAtmel& ids = l.control->getReadIdsCommand();
            ids.setIds(command == 3 ? WFC::CUniqueId{9, 9, 9, 9, 9} : WFC::NO_ID,
                       command == 3 ? WFC::CUniqueId{1, 2, 3, 4, 5} : WFC::NO_ID);
            ids.evaluateIds();
            packets.executeCommand();
        }
        else if (command == 0)
            l.readIds.executeCommand();
        else
        {
            l.setIds->setPair(command == 1);
            l.setIds->setFootControlId({1, 2, 3, 4, 5});
            l.setIds->executeCommand();
        }
    });
    OXF::waitAllIdle();
    size_t at = 1;
    while (at + 2 <= size)
    {
        const uint8_t kind = data[at] % 4;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* bytes = data + at + 2;
        at += 2 + length;
        framework.run([&] {
            switch (kind)
            {
            case 0:
                l.pedal.value = static_cast<int>(length);
                if (const int count = l.channel.deliver(bytes, length); count >= 0)
                    l.callback->onDataReceived(static_cast<uint32_t>(count));
                break;
            case 1:
                if (l.channel.sending)
                {
                    l.channel.sending = false;
                    l.callback->onDataSent(1);
                }
                break;
            case 2:
                l.channel.forget();
                l.callback->onChannelClosed();
                break;
            default:
                l.channel.forget();
                l.callback->onDisconnected();
                l.callback->onConnected();
                break;
            }
        });
        OXF::waitAllIdle();
        framework.run([&] {
            check(l);
            // The next packet.
            if (command >= 3 && l.reports.count == 1)
            {
                l.reports.count = 0;
                packets.executeCommand();
            }
        });
    }
    return 0;
}
