// A receiver whose thread's queue is full: nothing ends the process. Messages wait behind the
// full queue up to the automaton's bound and are dropped past it, counted and said once per
// burst; state reports and timer expiries are never dropped, and what is delivered keeps the
// order it was sent in.
#include "MSGITestSupport.h"

#include "runtime/tests/ClosureRunner.h"

#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/IMsgReceiverThread.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/CTraceZone.h"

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

class CMsgFullQueueState : public MSGI::TMessage<CMsgFullQueueState, true>
{
    MSGI_MESSAGE(CMsgFullQueueState, 4)

public:
    CMsgFullQueueState() = default;
    explicit CMsgFullQueueState(int32_t state) : m_state(state) {}
    int32_t getState() const { return m_state; }

private:
    int32_t m_state = 0;
};

class CFloodedReceiver : public CMsgXXXYYY::CMsgXXXYYYReceiver,
                         public CMsgFullQueueState::CMsgFullQueueStateReceiver
{
public:
    using CMsgFullQueueState::CMsgFullQueueStateReceiver::receive;
    using CMsgXXXYYY::CMsgXXXYYYReceiver::receive;
    void receive(const CMsgXXXYYY& message) override
    {
        if (message.getArgument1() <= last)
            ++outOfOrder;
        last = message.getArgument1();
        ++received;
    }
    void receive(const CMsgFullQueueState& message) override
    {
        states.push_back(message.getState());
    }

    int32_t last = -1;
    long received = 0;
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
            CMsgXXXYYY::CMsgXXXYYYSender flood;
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
        EXPECT_EQ(receiver->states, (std::vector<int32_t>{1, 2, 3}));
        // Said once, when the receiver takes again: naming the queue and the count.
        const std::vector<std::string> said = lines.take();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("Flooded for ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find(": queue full, " + std::to_string(FLOOD - receiver->received) +
                               " messages dropped"),
                  std::string::npos)
            << said[0];

        // The queue takes again, and the burst said is not said again.
        senderThread.run([&] { CMsgXXXYYY::CMsgXXXYYYSender().send(FLOOD); });
        OXF::waitAllIdle();
        EXPECT_TRUE(lines.take().empty());
        EXPECT_EQ(receiver->last, FLOOD);
        receiverThread.run([&] {
            receiver.reset();
            filler.reset();
        });
    }
}

} // namespace
