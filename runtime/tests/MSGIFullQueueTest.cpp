// A receiver whose thread's queue is full: nothing ends the process, and what happens to a
// message is its class's property. Droppable messages wait behind the full queue up to the
// automaton's bound and are dropped past it, counted and said once per burst; requests and
// responses all wait, in order; a stream of changes of one state waits as one delivery, its
// last value, however long the receiver stalls. What is delivered keeps the order it was sent
// in.
#include "MSGITestSupport.h"

#include "runtime/tests/ClosureRunner.h"

#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/IMsgReceiverThread.h"
#include "runtime/MSGI/evMSGIReceive.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using MSGI::CMsgXXXYYY;
using MSGITest::CClosureRunner;
using MSGITest::CTestThread;

// A state per key (a parameter's value, say): key * 1000000 + value in the trace.
class CMsgFullQueueState : public MSGI::TMessage<CMsgFullQueueState, true>
{
    MSGI_MESSAGE(CMsgFullQueueState, 8)

public:
    CMsgFullQueueState() = default;
    explicit CMsgFullQueueState(int32_t state, int32_t key = 0) : m_state(state), m_key(key) {}
    int32_t getState() const { return m_state; }
    int64_t getStateKey() const override { return m_key; }

private:
    int32_t m_state = 0;
    int32_t m_key = 0;
};

// A repeatable input (a packet of a peer).
class CMsgFullQueuePacket : public MSGI::TMessage<CMsgFullQueuePacket>
{
    MSGI_MESSAGE(CMsgFullQueuePacket, 16)

public:
    CMsgFullQueuePacket() = default;
    explicit CMsgFullQueuePacket(int32_t number) : m_number(number) {}
    bool isDroppable() const override { return true; }
    int32_t getNumber() const { return m_number; }

private:
    int32_t m_number = 0;
};

class CFloodedReceiver : public CMsgFullQueuePacket::CMsgFullQueuePacketReceiver,
                         public CMsgXXXYYY::CMsgXXXYYYReceiver,
                         public CMsgFullQueueState::CMsgFullQueueStateReceiver
{
public:
    using CMsgFullQueuePacket::CMsgFullQueuePacketReceiver::receive;
    using CMsgFullQueueState::CMsgFullQueueStateReceiver::receive;
    using CMsgXXXYYY::CMsgXXXYYYReceiver::receive;
    void receive(const CMsgFullQueuePacket& message) override
    {
        if (message.getNumber() <= last)
            ++outOfOrder;
        last = message.getNumber();
        ++received;
    }
    void receive(const CMsgXXXYYY& message) override
    {
        if (message.getArgument1() <= lastRequest)
            ++outOfOrder;
        lastRequest = message.getArgument1();
        ++requests;
    }
    void receive(const CMsgFullQueueState& message) override
    {
        states.push_back(static_cast<int32_t>(message.getStateKey()) * 1000000 +
                         message.getState());
    }

    int32_t last = -1;
    long received = 0;
    int32_t lastRequest = -1;
    long requests = 0;
    long outOfOrder = 0;
    std::vector<int32_t> states;
};

// The texts of the zone "MSGIQueue".
class CQueueLines : public TCSI::CTraceZone::ISink
{
public:
    CQueueLines() { TCSI::CTraceZone::setSink(this); }
    ~CQueueLines() override { TCSI::CTraceZone::setSink(nullptr); }

    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int, int) override
    {
        if (std::string(zone.getName()) == "MSGIQueue")
            out = RcPtr<BTI::ITypedWriter>(new CLine(*this));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    class CLine : public BTI::ITypedWriter
    {
    public:
        explicit CLine(CQueueLines& owner) : m_owner(owner) {}
        ~CLine() override
        {
            std::lock_guard<std::mutex> lock(m_owner.m_mutex);
            m_owner.m_lines.push_back(m_text);
        }
        void flush() override {}
        int getCurrentPos() override { return 0; }
        bool isOk() override { return true; }
        using BTI::ITypedWriter::write;
        ITypedWriter& write(char value) override { return add(std::string(1, value)); }
        ITypedWriter& write(const char* text) override { return add(text); }
        ITypedWriter& write(const BTI::CByteArray&) override { return *this; }
        ITypedWriter& write(uint16_t value) override { return add(std::to_string(value)); }
        ITypedWriter& write(uint32_t value) override { return add(std::to_string(value)); }
        ITypedWriter& write(const std::string& value) override { return add(value); }
        ITypedWriter& write(int16_t value) override { return add(std::to_string(value)); }
        ITypedWriter& write(int32_t value) override { return add(std::to_string(value)); }
        ITypedWriter& write(float value) override { return add(std::to_string(value)); }
        ITypedWriter& write(double value) override { return add(std::to_string(value)); }
        ITypedWriter& write(unsigned char value) override { return add(std::to_string(value)); }
        ITypedWriter& write(bool value) override { return add(value ? "true" : "false"); }
        void setCurrentPos(int) override {}
        void writeBytes(const void*, int) override {}
        void writeChars(const char* data, int length) override { add(std::string(data, length)); }

    private:
        ITypedWriter& add(const std::string& text)
        {
            m_text += text;
            return *this;
        }
        CQueueLines& m_owner;
        std::string m_text;
    };

    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class MSGIFullQueueTest : public MSGITest::CMessagingFixture
{
};

// Fills the thread's ring with closures of another reactive until it refuses one, so that no
// message can join an event queued before.
int fillQueue(CClosureRunner& filler)
{
    int queued = 0;
    while (filler.post([] {}))
        ++queued;
    return queued;
}

TEST_F(MSGIFullQueueTest, FloodOfAFullQueueIsDroppedCountedAndSaidOnceWhileStatesArrive)
{
    constexpr int32_t FLOOD = 40000;
    for (int round = 0; round < 2; ++round)
    {
        CTestThread receiverThread("Flooded", 0, 4);
        CTestThread senderThread("Flooder", 0);
        std::unique_ptr<CFloodedReceiver> receiver;
        receiverThread.run([&] { receiver = std::make_unique<CFloodedReceiver>(); });
        auto filler = std::make_unique<CClosureRunner>(receiverThread.get());
        filler->startBehavior();
        CQueueLines lines;

        // The thread busy with a step of its own, its queue full of other events.
        std::promise<void> release;
        receiverThread.post([released = release.get_future().share()] { released.wait(); });
        // (The blocking step may still wait in the ring itself.)
        EXPECT_GE(fillQueue(*filler), 3);
        senderThread.run([&] {
            CMsgFullQueuePacket::CMsgFullQueuePacketSender flood;
            CMsgFullQueueState::CMsgFullQueueStateSender states;
            states.send(1);
            for (int32_t i = 0; i < FLOOD; ++i)
                flood.send(i);
            states.send(2);
            states.send(3);
        });
        release.set_value();
        OXF::waitAllIdle();

        // What waited behind the queue arrived in order; the rest was dropped and counted.
        EXPECT_GT(receiver->received, 0);
        EXPECT_LT(receiver->received, FLOOD);
        EXPECT_EQ(receiver->outOfOrder, 0);
        EXPECT_EQ(static_cast<long>(receiver->getDroppedCount()), FLOOD - receiver->received);
        // The state's stream arrives in order and ends with its last value; a change that
        // found its predecessor still waiting took its place.
        ASSERT_FALSE(receiver->states.empty());
        EXPECT_TRUE(std::is_sorted(receiver->states.begin(), receiver->states.end()));
        EXPECT_EQ(receiver->states.back(), 3);
        // Said once, when the receiver takes again: naming the queue and the count.
        const std::vector<std::string> said = lines.take();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("Flooded for ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find(": queue full, " + std::to_string(FLOOD - receiver->received) +
                               " messages dropped"),
                  std::string::npos)
            << said[0];

        // The queue takes again, and the burst said is not said again.
        senderThread.run([&] { CMsgFullQueuePacket::CMsgFullQueuePacketSender().send(FLOOD); });
        OXF::waitAllIdle();
        EXPECT_TRUE(lines.take().empty());
        EXPECT_EQ(receiver->last, FLOOD);
        receiverThread.run([&] {
            receiver.reset();
            filler.reset();
        });
    }
}

// The receiver's thread stalled in a step of its own, its queue full, while requests that are
// not droppable and changes of states pour in: every request arrives, in order; each state's
// stream waits as one delivery of its last value, so the late list stays at its merged size and
// neither the message pools nor the delivery events' pool ever reach for the heap.
TEST_F(MSGIFullQueueTest, AStalledReceiverGetsEveryRequestAndTheLastValueOfEachState)
{
    constexpr int32_t REQUESTS = 20000;
    constexpr int32_t CHANGES = 1000000;
    CTestThread receiverThread("Stalled", 0, 4);
    CTestThread senderThread("Changer", 0);
    std::unique_ptr<CFloodedReceiver> receiver;
    receiverThread.run([&] { receiver = std::make_unique<CFloodedReceiver>(); });
    auto filler = std::make_unique<CClosureRunner>(receiverThread.get());
    filler->startBehavior();

    std::promise<void> release;
    receiverThread.post([released = release.get_future().share()] { released.wait(); });
    EXPECT_GE(fillQueue(*filler), 3);
    const uint64_t stateHeap = CMsgFullQueueState::getMemoryPool().getHeapAllocationCount();
    const uint64_t eventHeap = MSGI::evMSGIReceive::getMemoryPool().getHeapAllocationCount();
    senderThread.run([&] {
        CMsgXXXYYY::CMsgXXXYYYSender requests;
        CMsgFullQueueState::CMsgFullQueueStateSender states;
        for (int32_t i = 0; i < REQUESTS; ++i)
            requests.send(i);
        states.send(0, 2); // another state, waiting apart
        for (int32_t i = 0; i < CHANGES; ++i)
            states.send(i, 1);
        states.send(5, 2);
    });
    // Derived: the first change of each key takes a place of its own, later ones replace it.
    const uint32_t waiting = receiverThread.get()->getLateHighWaterMark();
    EXPECT_LE(waiting, static_cast<uint32_t>(REQUESTS / MSGI::evMSGIReceive::BATCH_LIMIT + 2));
    release.set_value();
    OXF::waitAllIdle();

    EXPECT_EQ(receiver->requests, REQUESTS);
    EXPECT_EQ(receiver->lastRequest, REQUESTS - 1);
    EXPECT_EQ(receiver->outOfOrder, 0);
    EXPECT_EQ(receiver->getDroppedCount(), 0u);
    // Key 2's first state waited in its own place and took the later value there.
    EXPECT_EQ(receiver->states, (std::vector<int32_t>{2000005, 1000000 + CHANGES - 1}));
    EXPECT_EQ(receiverThread.get()->getLateRefusedCount(), 0u);
    EXPECT_EQ(CMsgFullQueueState::getMemoryPool().getHeapAllocationCount(), stateHeap);
    EXPECT_EQ(MSGI::evMSGIReceive::getMemoryPool().getHeapAllocationCount(), eventHeap);
    receiverThread.run([&] {
        receiver.reset();
        filler.reset();
    });
}

// A late list too small for what must wait: the thread says it by name, the receiver counts
// what was refused, nothing ends the process, and what waited arrives in order.
TEST_F(MSGIFullQueueTest, AFullLateListIsSaidAndCountedAndWhatWaitedArrives)
{
    CTestThread receiverThread("Cramped", 0, 4, 2);
    CTestThread senderThread("Sender", 0);
    std::unique_ptr<CFloodedReceiver> receiver;
    receiverThread.run([&] { receiver = std::make_unique<CFloodedReceiver>(); });
    auto filler = std::make_unique<CClosureRunner>(receiverThread.get());
    filler->startBehavior();
    // The thread busy in its step before the ring is filled, so nothing moves up until release.
    std::promise<void> release;
    std::promise<void> busy;
    receiverThread.post([released = release.get_future().share(), &busy] {
        busy.set_value();
        released.wait();
    });
    busy.get_future().wait();
    EXPECT_EQ(fillQueue(*filler), 4);
    constexpr int32_t SENT = 3 * MSGI::evMSGIReceive::BATCH_LIMIT;
    testing::internal::CaptureStderr();
    senderThread.run([&] {
        CMsgXXXYYY::CMsgXXXYYYSender requests;
        for (int32_t i = 0; i < SENT; ++i)
            requests.send(i);
    });
    const std::string said = testing::internal::GetCapturedStderr();
    release.set_value();
    OXF::waitAllIdle();
    EXPECT_NE(said.find("OMThread 'Cramped': late list full (2 events)"), std::string::npos)
        << said;
    // Two batches waited; the third was refused, each of its messages counted.
    EXPECT_EQ(receiver->requests, 2 * MSGI::evMSGIReceive::BATCH_LIMIT);
    EXPECT_EQ(receiver->outOfOrder, 0);
    EXPECT_EQ(static_cast<long>(receiver->getDroppedCount()), SENT - receiver->requests);
    receiverThread.run([&] {
        receiver.reset();
        filler.reset();
    });
}

} // namespace
