// The stitch-regulator interface messages: the sewing request answered with its own serial
// number, the last range kept for readers without a receiver, the stitch length in micrometres,
// and every class known to the message factory by its name.
#include "runtime/MSGI/CMsgPtr.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/tests/MSGITestSupport.h"
#include "stitch_regulator/ASLI/ASLIRegistration.h"
#include "stitch_regulator/ASLI/CMsgASLFabricMovedTooFast.h"
#include "stitch_regulator/ASLI/CMsgASLRange.h"
#include "stitch_regulator/ASLI/CMsgASLSetStitchLength.h"
#include "stitch_regulator/ASLI/CMsgASLSew.h"
#include "stitch_regulator/ASLI/CMsgASLSewResult.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace
{

using namespace ASLI;

// The base fixture is set up before the creators are registered. gtest builds a new fixture for
// each test, so the registration runs again before every one of them.
class ASLIMessages : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        ASLI::registerMessageCreators();
    }
};

// The foot controller's side: answers every request with Result 1 and the request's serial
// number, and notes the commands.
class CFootController : public CMsgASLSew::CMsgASLSewReceiver,
                        public CMsgASLSewResult::CMsgASLSewResultSender
{
public:
    // The answer is sent from inside the handler, so one request gives exactly one result. The
    // serial number is unsigned and the result's id signed, hence the cast; the test applies the
    // same cast to what it expects.
    void receive(const CMsgASLSew& request) override
    {
        commands.push_back(request.getCommand());
        send(1, static_cast<int32_t>(request.getSerialNumber()));
    }
    // Has no lock of its own: the test reads it only after waitAllIdle, when no request is still
    // being handled.
    std::vector<int32_t> commands;
};

// The upper shaft control's side: sends the requests and keeps their serial numbers and the
// answers' ids.
class CShaftControl : public CMsgASLSew::CMsgASLSewSender,
                      public CMsgASLSewResult::CMsgASLSewResultReceiver
{
public:
    void receive(const CMsgASLSewResult& result) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back({result.getResult(), result.getId()});
    }
    std::mutex mutex;
    std::vector<std::pair<int32_t, int32_t>> answers;
};

TEST_F(ASLIMessages, EachSewResultCarriesTheSerialNumberItsRequestsSenderGotBack)
{
    MSGITest::CTestThread usc("USC", 9);
    MSGITest::CTestThread asl("ASL", 9);
    std::unique_ptr<CShaftControl> shaft;
    std::unique_ptr<CFootController> foot;
    // Each side is created through run on its own thread, so the request and its answer have to
    // cross between the two threads.
    usc.run([&] { shaft = std::make_unique<CShaftControl>(); });
    asl.run([&] { foot = std::make_unique<CFootController>(); });

    std::vector<uint32_t> serials;
    usc.run([&] {
        for (int32_t command : {CMsgASLSew::eStartSewing, CMsgASLSew::eStartSewingWithSwitchOff,
                                CMsgASLSew::eStopSewingWithPresserFootUp})
            serials.push_back(shaft->send(command));
    });
    // Without this wait the comparisons below could run before the requests or their answers have
    // arrived.
    OXF::waitAllIdle();
    EXPECT_EQ(foot->commands, (std::vector<int32_t>{1, 2, 3}));
    // Stops the test here on a wrong count, because the next check indexes serials 0 to 2.
    ASSERT_EQ(3u, serials.size());
    EXPECT_EQ(shaft->answers,
              (std::vector<std::pair<int32_t, int32_t>>{{1, static_cast<int32_t>(serials[0])},
                                                        {1, static_cast<int32_t>(serials[1])},
                                                        {1, static_cast<int32_t>(serials[2])}}));
    // If the serial numbers were equal, an answer carrying a stale one would still pass the check
    // above.
    EXPECT_NE(serials[0], serials[1]);

    // Destroys each side on the thread that created it; left to the end of the scope, the
    // destructors would run on the test's thread.
    asl.run([&] { foot.reset(); });
    usc.run([&] { shaft.reset(); });
}

TEST_F(ASLIMessages, TheLastRangeIsKeptAndTheOneBeforeReleased)
{
    MSGI::CMsgPtr<CMsgASLRange> last;
    CMsgASLRange::getLastMessage(last);
    EXPECT_TRUE(last.isNull()) << "no range sent yet";

    MSGITest::CTestThread asl("ASL", 9);
    std::unique_ptr<CMsgASLRange::CMsgASLRangeSender> sender;
    asl.run([&] {
        sender = std::make_unique<CMsgASLRange::CMsgASLRangeSender>();
        // The two ranges differ in all three values, so each check below tells the second from the
        // first.
        sender->send(100u, 6000u, 0.9F);
        sender->send(200u, 5000u, 0.5F);
    });
    OXF::waitAllIdle();
    CMsgASLRange::getLastMessage(last);
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(200u, last->getStitchLengthMin());
    EXPECT_EQ(5000u, last->getStitchLengthMax());
    EXPECT_FLOAT_EQ(0.5F, last->getStitchLengthResolution());
    // Two ranges were sent and one is still in use: the pointer held here and the class's kept
    // range share the second message.
    EXPECT_EQ(1, CMsgASLRange::getMemoryPool().getUsedCount()) << "the first range is released";
    asl.run([&] { sender.reset(); });
}

TEST_F(ASLIMessages, AStitchLengthTravelsAsPositiveWholeMicrometres)
{
    // The sign is dropped and the value rounded, not cut off: 2.4996 mm is 2499.6 micrometres and
    // gives 2500, where truncation would give 2499; -0.0004 mm is 0.4 micrometres without its sign
    // and gives 0.
    const struct
    {
        double millimetres;
        uint32_t micrometres;
    } cases[] = {{2.5, 2500}, {-2.5, 2500}, {2.4996, 2500}, {0.0, 0}, {-0.0004, 0}, {12.0, 12000}};
    for (const auto& c : cases)
        EXPECT_EQ(c.micrometres, CMsgASLSetStitchLength::toMicrometres(c.millimetres))
            << c.millimetres;
}

TEST_F(ASLIMessages, TheFactoryMakesEveryInterfaceMessageByItsName)
{
    for (const char* name : {"CMsgASLSew", "CMsgASLSewResult", "CMsgASLSetStitchLength",
                             "CMsgASLRange", "CMsgASLFabricMovedTooFast"})
    {
        MSGI::IMessage* made = MSGI::IMsgFactory::getInstance().createMessage(name);
        // An unknown name ends the test, since the pointer is used right after.
        ASSERT_NE(nullptr, made) << name;
        EXPECT_STREQ(name, made->getName());
        // The factory hands out a raw pointer, so each message made is given back here by hand.
        made->destroyMessage();
    }
}

} // namespace
