// The embroidery module and controller messages: every class written and read back by its name,
// the last-message caches, the hoop status pool, the calibration bits, receiver counts and the
// manager interface that nothing registers.
#include "runtime/tests/MSGITestSupport.h"

#include "embroidery/EMCI/CMsgEMCEbyStitchingStarted.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStatus.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStopped.h"
#include "embroidery/EMCI/CMsgEMCParkEmbroideryModule.h"
#include "embroidery/EMCI/EMCIRegistration.h"
#include "embroidery/EMMI/CMsgEMMCalibrateEbyModule.h"
#include "embroidery/EMMI/CMsgEMMDetectEbyHoop.h"
#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleCmdDone.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleParked.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMEmbroideryTimes.h"
#include "embroidery/EMMI/CMsgEMMExecuteEbyModuleCmd.h"
#include "embroidery/EMMI/CMsgEMMGetEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMGetStitchData.h"
#include "embroidery/EMMI/CMsgEMMMoveEbyModule.h"
#include "embroidery/EMMI/CMsgEMMMoveEbyModuleToExchange.h"
#include "embroidery/EMMI/CMsgEMMMoveHoopToDefinedPosition.h"
#include "embroidery/EMMI/CMsgEMMParkEbyModule.h"
#include "embroidery/EMMI/EMMIRegistration.h"
#include "embroidery/EMMI/IEmbroideryModuleMGR.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/MSGI/IMsgReceiverList.h"
#include "scripts/CMDI/CMessageBytes.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace EMMI;
using namespace EMCI;

// Fixture for the tests here. Both creator registrations run after the base set-up and before each
// test body, because the round trip asks the factory for messages by name alone.
class EMMIMessages : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        EMMI::registerMessageCreators();
        EMCI::registerMessageCreators();
    }
};

std::string toXml(MSGI::IMessage& message)
{
    // The inner scope ends the streamer and then the writer before the string is returned, so
    // neither still refers to it by then.
    std::string data;
    {
        SERI::CStringBufferWriter writer(&data);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(message));
        EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    }
    return data;
}

// The names of the elements inside the outer one, in order.
std::string innerTags(const std::string& xml)
{
    // Scans from one '<' to the next, skips closing tags and drops the first opening tag as the
    // outer one. For example "<A><X>1 </X><Y/></A>" gives "X Y". Elements at any depth below the
    // outer one are listed, and an XML declaration ahead of the message would be mistaken for the
    // outer element.
    std::string tags;
    bool outer = true;
    for (size_t open = xml.find('<'); open != std::string::npos; open = xml.find('<', open + 1))
    {
        if (xml[open + 1] == '/')
            continue;
        // A name ends at a space when attributes follow, at '>' for a plain tag and at '/' for an
        // element closed in itself.
        const size_t end = xml.find_first_of(" >/", open + 1);
        if (outer)
            outer = false;
        else
            tags += (tags.empty() ? "" : " ") + xml.substr(open + 1, end - open - 1);
    }
    return tags;
}

// One row of the round trip: a filled message and the inner element names expected in its XML. The
// names are not copied, so they have to be string literals or something that lives as long.
struct CRoundTrip
{
    std::shared_ptr<MSGI::IMessage> message;
    const char* tags;
};

// The argument types are deduced from the call, so rows spell out std::string or uint16_t{...}
// where a plain literal would deduce another type. The deleter casts back to Msg, so the message
// is destroyed as its concrete class and not through IMessage.
template <class Msg, class... Args> CRoundTrip make(const char* tags, Args... args)
{
    return {std::shared_ptr<MSGI::IMessage>(::new Msg(args...),
                                            [](MSGI::IMessage* m) { delete static_cast<Msg*>(m); }),
            tags};
}

TEST_F(EMMIMessages, EveryClassIsWrittenWithItsFieldsInOrderAndReadBackByName)
{
    // Each row gives the expected names first and then the constructor arguments in the same
    // order. A row with no names stands for a message without fields. 4000000000 is above the
    // signed 32-bit maximum of 2147483647, so StitchIndex is tried in the upper half of the
    // unsigned range.
    const std::vector<CRoundTrip> cases = {
        make<CMsgEMMMoveHoopToDefinedPosition>("PositionId", 2),
        make<CMsgEMMMoveEbyModule>("DataIsValid XData YData Index MoveIsTriggered StitchIsStop "
                                   "MoveIsRelative MoveIsInHoopCoords",
                                   true, 123, -456, 7, true, false, true, false),
        make<CMsgEMMGetEbyModuleState>(""),
        make<CMsgEMMExecuteEbyModuleCmd>("Command Data", std::string("HOME"),
                                         std::string("x=1 y=2")),
        make<CMsgEMMGetStitchData>(""),
        make<CMsgEMMMoveEbyModuleToExchange>("ConfirmResult", true),
        make<CMsgEMMParkEbyModule>(""),
        make<CMsgEMMDetectEbyHoop>("CheckHoopIsAttached", true),
        make<CMsgEMMCalibrateEbyModule>(""),
        make<CMsgEMMEbyModuleMoved>(
            "CmdDone HoopPositionX HoopPositionY Index IsTriggered ErrorCode MsgId", true, -1200,
            3400, 99, true, 5, 77),
        make<CMsgEMMEbyHoopStatus>(
            "HoopType MovingStatus PosInHoopX PosInHoopY XSensorIsOk YSensorIsOk ErrorCode MsgId",
            113, 2, -10, 20, true, false, 3, 8),
        make<CMsgEMMEbyModuleState>("CmdDone State ErrorCode MsgId", true, uint16_t{0x0600}, 4, 9),
        make<CMsgEMMEbyModuleCmdDone>("Result Data ErrorCode MsgId", true, std::string("done"), 1,
                                      2),
        make<CMsgEMMEbyModuleParked>("CmdDone ErrorCode MsgId", true, 6, 11),
        make<CMsgEMMEmbroideryTimes>("LayerTimes", std::vector<double>{1.5, 2.25, 60.0}),
        make<CMsgEMCEbyStitchingStatus>(
            "PositionX PositionY StitchIndex StopLayerIndex RemainingLayerTime RemainingTotalTime",
            -5, 6, 4000000000u, 3u, 120, 3600),
        make<CMsgEMCEbyStitchingStopped>("StopReason", 6),
        make<CMsgEMCEbyStitchingStarted>(""),
        make<CMsgEMCParkEmbroideryModule>(""),
    };
    // Guards the table: a row added or dropped by accident fails here, so a new message class
    // needs its row and this count changed together.
    ASSERT_EQ(cases.size(), 19u);
    for (const CRoundTrip& c : cases)
    {
        const std::string name = c.message->getName();
        const std::string xml = toXml(*c.message);
        EXPECT_EQ(innerTags(xml), c.tags) << name << "\n" << xml;

        // The name the message reports is the key for the factory. A class whose creator is not
        // registered, or is registered under another name, ends the test here before the null
        // pointer is used.
        MSGI::IMessage* read =
            MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().createMessage(name.c_str());
        ASSERT_NE(read, nullptr) << name;
        SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(*read));
        EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk) << name;
        // Compares the whole content of both messages, so a field that is written but not read
        // back shows up even though its tag was correct.
        EXPECT_TRUE(CMDI::CMessageBytes::equal(*c.message, *read)) << name;
        // The message came from the factory and is handed back through its own release call. The
        // checks after the null test are EXPECTs, so a failed one still reaches this line.
        read->destroyMessage();
    }
}

TEST_F(EMMIMessages, StitchingStatusListsItsSixValuesUnderTheirNames)
{
    CMsgEMCEbyStitchingStatus status(-5, 6, 7u, 3u, 120, 3600);
    // Here the exact text counts, not just the names: two spaces of indent, a space after each
    // value and CRLF line ends. Searching for one joined string also proves the order and that
    // nothing stands between the six lines.
    const std::string xml = toXml(status);
    EXPECT_NE(xml.find("  <PositionX>-5 </PositionX>\r\n"
                       "  <PositionY>6 </PositionY>\r\n"
                       "  <StitchIndex>7 </StitchIndex>\r\n"
                       "  <StopLayerIndex>3 </StopLayerIndex>\r\n"
                       "  <RemainingLayerTime>120 </RemainingLayerTime>\r\n"
                       "  <RemainingTotalTime>3600 </RemainingTotalTime>\r\n"),
              std::string::npos)
        << xml;
}

// Delivers the message as its channel does, to nobody.
template <class Msg> void deliver(Msg& message)
{
    MSGI::IMsgReceiverList nobody;
    // The lock is held until the function returns and so covers the whole delivery. As the list is
    // empty no receiver runs, and what the tests see afterwards comes from the delivery itself.
    CMutexGuard guard(Msg::getStaticChannel().getMutex());
    message.deliverToReceivers(nobody, nullptr);
}

// Exits 0 when neither cache holds a message yet.
void exitWithCachesEmpty()
{
    MSGI::CMsgPtr<CMsgEMMEbyHoopStatus> hoop;
    CMsgEMMEbyHoopStatus::getLastMessage(hoop);
    MSGI::CMsgPtr<CMsgEMMEbyModuleMoved> moved;
    CMsgEMMEbyModuleMoved::getLastMessage(moved);
    // The exit code is how the child process reports its result. _Exit ends it at once, without
    // static destructors or exit handlers.
    std::_Exit(hoop.isNull() && moved.isNull() ? 0 : 1);
}

TEST_F(EMMIMessages, CachesKeepTheNewestDeliveredMessage)
{
    // The caches live as long as the program: a fresh one shows them empty.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child starts the test program anew and runs this test from its
    // top down to this statement. It therefore has to stand before the deliveries below, and
    // messages cached by earlier tests in the parent do not matter.
    EXPECT_EXIT(exitWithCachesEmpty(), ::testing::ExitedWithCode(0), "");

    MSGI::CMsgPtr<CMsgEMMEbyHoopStatus> last;
    MSGI::CMsgPtr<CMsgEMMEbyModuleMoved> lastMoved;

    MSGI::CMsgPtr<CMsgEMMEbyHoopStatus> first(
        new CMsgEMMEbyHoopStatus(2, 0, 1, 1, true, true, 0, 0));
    MSGI::CMsgPtr<CMsgEMMEbyHoopStatus> second(
        new CMsgEMMEbyHoopStatus(5, 1, 2, 2, true, true, 0, 0));
    deliver(*first);
    deliver(*second);
    // Taken after the first delivery, so the cache's own reference is already counted. Delivering
    // the same message again must neither add a reference nor lose one.
    const int32_t count = second->getReferenceCount();
    deliver(*second);
    EXPECT_EQ(second->getReferenceCount(), count);
    // Just the test's own pointer is left: the cache let go of the first message when the second
    // replaced it.
    EXPECT_EQ(first->getReferenceCount(), 1);
    CMsgEMMEbyHoopStatus::getLastMessage(last);
    ASSERT_EQ(last.get(), second.get());
    EXPECT_EQ(last->getHoopType(), 5);

    // Delivered through a real channel: the moved report a late subscriber reads.
    MSGITest::CTestThread module("module", 5);
    module.run([] {
        CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedSender sender;
        sender.send(true, 10, 20, 3, false, 0, 0);
    });
    // The report is sent from another thread, so the cache is read after the threads have come to
    // rest.
    OXF::waitAllIdle();
    CMsgEMMEbyModuleMoved::getLastMessage(lastMoved);
    ASSERT_FALSE(lastMoved.isNull());
    EXPECT_EQ(lastMoved->getHoopPositionY(), 20);
}

TEST_F(EMMIMessages, TheThirtyThirdHoopStatusComesFromTheHeapAndReturnsThere)
{
    CMemoryPool& pool = CMsgEMMEbyHoopStatus::getMemoryPool();
    ASSERT_EQ(pool.getCount(), 32);
    EXPECT_EQ(CMsgEMMEbyModuleMoved::getMemoryPool().getCount(), 8);
    // May be above 0, since a message cached by an earlier test keeps its slot. With 1 in use the
    // loop creates 31 messages and the pool is exactly full.
    const int used = pool.getUsedCount();
    const uint32_t heap = pool.getHeapAllocationCount();
    std::vector<MSGI::CMsgPtr<CMsgEMMEbyHoopStatus>> alive;
    for (int i = 0; i < 32 - used; ++i)
        alive.emplace_back(new CMsgEMMEbyHoopStatus());
    EXPECT_EQ(pool.getUsedCount(), 32);
    EXPECT_EQ(pool.getHeapAllocationCount(), heap);
    // With no slot left, this one raises the heap count while the used count stays at 32.
    alive.emplace_back(new CMsgEMMEbyHoopStatus());
    EXPECT_EQ(pool.getUsedCount(), 32);
    EXPECT_EQ(pool.getHeapAllocationCount(), heap + 1);
    // Releases the heap message. The used count must not drop to 31, which would mean that a pool
    // slot had been given back for it.
    alive.pop_back();
    EXPECT_EQ(pool.getUsedCount(), 32);
    alive.clear();
    EXPECT_EQ(pool.getUsedCount(), used);
}

TEST_F(EMMIMessages, CalibratedMeansStateBitsNineAndTen)
{
    const struct
    {
        // 0x0600 is bit 9 (0x0200) plus bit 10 (0x0400), and both are needed. 0x09FF sets bits 0
        // to 8 and bit 11, so it has neither of the two.
        uint16_t state;
        bool calibrated;
    } cases[] = {{0x0600, true}, {0x0200, false}, {0x0400, false},
                 {0xFFFF, true}, {0x0000, false}, {0x09FF, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CMsgEMMEbyModuleState(true, c.state, 0, 0).isCalibrated(), c.calibrated)
            << c.state;
    // 0x0018 has bits 3 and 4 set. Bit 16 lies beyond the 16-bit state and has to read as not set.
    const CMsgEMMEbyModuleState bits(true, 0x0018, 0, 0);
    EXPECT_TRUE(bits.isStateBitSet(3));
    EXPECT_TRUE(bits.isStateBitSet(4));
    EXPECT_FALSE(bits.isStateBitSet(6));
    EXPECT_FALSE(bits.isStateBitSet(16));
}

TEST_F(EMMIMessages, ReceiverCountFollowsTheModulesReceivers)
{
    class CModule : public CMsgEMMExecuteEbyModuleCmd::CMsgEMMExecuteEbyModuleCmdReceiver
    {
        using CMsgEMMExecuteEbyModuleCmd::CMsgEMMExecuteEbyModuleCmdReceiver::receive;
        void receive(const CMsgEMMExecuteEbyModuleCmd&) override {}
    };
    EXPECT_EQ(CMsgEMMExecuteEbyModuleCmd::getReceiverCount(), 0);
    MSGITest::CTestThread module("module", 5);
    std::unique_ptr<CModule> receiver;
    // Constructing the receiver raises the count and destroying it lowers the count again. Both
    // steps run on the module's thread, where the receiver belongs.
    module.run([&] { receiver = std::make_unique<CModule>(); });
    EXPECT_EQ(CMsgEMMExecuteEbyModuleCmd::getReceiverCount(), 1);
    module.run([&] { receiver.reset(); });
    EXPECT_EQ(CMsgEMMExecuteEbyModuleCmd::getReceiverCount(), 0);
}

TEST_F(EMMIMessages, NoModuleManagerIsRegistered)
{
    // Neither the fixture nor the creator registrations install a manager, so callers of
    // getInstance must be ready for null.
    EXPECT_EQ(IEmbroideryModuleMGR::getInstance(), nullptr);
}

} // namespace
