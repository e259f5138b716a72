// Message tracing: the one-line text of a message, and which sends and deliveries write lines
// at which level of the channel's zone.
#include "MSGITestSupport.h"

#include "runtime/MSGI/CMsgTracer.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/CMsgXXXYYY_.h"
#include "serialisation/TCSI/CTraceZone.h"

namespace
{

using MSGI::CMsgTracer;
using MSGI::CMsgXXXYYY;
using MSGITest::CTestThread;

using MSGITracerTextTest = MSGITest::CMessagingFixture;

// Compares the text that the tracer makes of a message, then counts the lines it writes as
// messages are sent, delivered or parked. The counting tests set the level of the channel's zone,
// send from a CTestThread and take the difference of the tracer's running line count. The zone
// belongs to a static channel, so its level is shared between tests and must be put back after
// each.
TEST_F(MSGITracerTextTest, MessageTextIsItsClassNameAndItsAttributes)
{
    MSGI::CMsgPtr<CMsgXXXYYY> one(new CMsgXXXYYY(42));
    // Two spaces go before each attribute and one space ends the text; a message without
    // attributes is its bare class name.
    EXPECT_EQ(CMsgTracer::describe(*one), "CMsgXXXYYY  Argument1=42 ");
    MSGI::CMsgPtr<MSGI::CMsgXXXYYY_> none(new MSGI::CMsgXXXYYY_());
    EXPECT_EQ(CMsgTracer::describe(*none), "CMsgXXXYYY_");
    // Strings are quoted with inner quotes escaped, and 1.5 is written in exponent form with six
    // decimals.
    MSGI::CMsgPtr<MSGI::CMsgValue> value(new MSGI::CMsgValue("Speed \"max\"", 1.5));
    EXPECT_EQ(CMsgTracer::describe(*value),
              "CMsgValue  Name=\"Speed \\\"max\\\"\"  Value=1.500000e+00 ");
}

class MSGITracerTest : public MSGITest::CMessagingFixture
{
protected:
    void TearDown() override
    {
        // Without the reset, a level of eInfo would leak into the next test, which may expect the
        // default eWarning.
        CMsgXXXYYY::getStaticChannel().getZone().resetLevel();
        MSGITest::CMessagingFixture::TearDown();
    }

    struct CQuiet : CMsgXXXYYY::CMsgXXXYYYReceiver
    {
        void receive(const CMsgXXXYYY&) override {}
    };

    // Lines written while one message is sent to two receivers (one on each kind of delivery).
    uint32_t linesOfOneSend(CTestThread& thread)
    {
        const uint32_t before = CMsgTracer::getLineCount();
        thread.run([] {
            CMsgXXXYYY::CMsgXXXYYYSender sender;
            sender.send(1);
        });
        // An asynchronous delivery may still be queued when send() returns; its line must be
        // written before the count is read.
        OXF::waitAllIdle();
        return CMsgTracer::getLineCount() - before;
    }
};

TEST_F(MSGITracerTest, SendAndEachDeliveryAreTracedOnlyAtInfo)
{
    CTestThread thread("Tracer", 0);
    std::unique_ptr<CQuiet> sync;
    std::unique_ptr<CQuiet> async;
    thread.run([&] {
        sync = std::make_unique<CQuiet>();
        sync->setSynchronous(true);
        async = std::make_unique<CQuiet>();
    });
    TCSI::CTraceZone& zone = CMsgXXXYYY::getStaticChannel().getZone();
    EXPECT_STREQ(zone.getName(), "CMsgXXXYYY");
    EXPECT_EQ(zone.getLevel(), TCSI::eWarning);

    EXPECT_EQ(linesOfOneSend(thread), 0u);
    zone.setLevel(TCSI::eInfo);
    // One line for the send and one for each of the two deliveries, synchronous and asynchronous.
    EXPECT_EQ(linesOfOneSend(thread), 3u);

    thread.run([&] {
        sync.reset();
        async.reset();
    });
    // Nobody there: the send line and "No receiver!".
    EXPECT_EQ(linesOfOneSend(thread), 2u);
}

class MSGITracerParkingTest : public MSGITracerTest
{
protected:
    bool startMessaging() const override { return false; }
};

TEST_F(MSGITracerParkingTest, ParkedMessageIsTracedWhenParkedAndWhenSentAgain)
{
    CMsgXXXYYY::getStaticChannel().getZone().setLevel(TCSI::eInfo);
    CTestThread thread("Tracer", 0);
    std::unique_ptr<CQuiet> receiver;
    thread.run([&] {
        receiver = std::make_unique<CQuiet>();
        receiver->setSynchronous(true);
    });
    // Just the parking is traced: a receiver exists, but no delivery line is written yet.
    EXPECT_EQ(linesOfOneSend(thread), 1u);
    const uint32_t before = CMsgTracer::getLineCount();
    MSGI::startMessaging();
    // The parked message is sent again and delivered, one line each. The receiver is synchronous,
    // so the count can be read at once without waiting for idle threads.
    EXPECT_EQ(CMsgTracer::getLineCount() - before, 2u);
    thread.run([&] { receiver.reset(); });
}

} // namespace
