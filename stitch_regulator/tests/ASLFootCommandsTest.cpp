// Every request of the foot's protocol byte for byte, through the real runner, reader and
// writer on an "ASL" thread: against a scripted UART device (each reply chosen by the test) and
// against the emulated foot of the platform emulator. The values expected are read off the
// protocol: 'K', 0x44, 0x48, 0, 0 is the single 800.0, as
//     python3 -c "import struct; print(struct.unpack('>f', bytes([0x44, 0x48, 0, 0]))[0])"
// prints, and its 32 bits are the int 0x44480000 = 1145569280.
#include "stitch_regulator/tests/ASLCommandTestSupport.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "emulator/PFE/CZltOutputPoint.h"
#include "emulator/tests/PFETestSupport.h"
#include "io/IOP/CIOPointMGR.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/oxf/OXF.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "stitch_regulator/ASL/CAckCommands.h"
#include "stitch_regulator/ASL/CGetIdentityText.h"
#include "stitch_regulator/ASL/CGetResolution.h"
#include "stitch_regulator/ASL/CPage.h"
#include "stitch_regulator/ASL/CPageCommands.h"
#include "stitch_regulator/ASL/CPositionNotification.h"
#include "stitch_regulator/ASL/CStopMeasurement.h"
#include "stitch_regulator/ASL/CZltQueries.h"
#include "stitch_regulator/ASL/CZltVersions.h"
#include "stitch_regulator/ASL/IPositionNotificationCB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace ASL;
using asltest::CFakeUart;
using asltest::CFootLink;
using asltest::CRecordingCaller;
using Lines = std::vector<std::string>;

// The length 5 is needed because the text holds zero bytes: built from the bare literal, the
// string would end before the first of them and be only 'K', 0x44, 0x48.
const std::string V800("K\x44\x48\x00\x00", 5);

// Fixture for the scripted device. Commands and the versions record belong to the link's thread,
// so the tests set them up and read them inside link->thread->run(), while run() queues a command
// from the test's own thread and waits for the result.
class ASLFootCommands : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        link = std::make_unique<CFootLink>(uart);
        // The record is created on the link's thread, where the commands fill it and where
        // TearDown() destroys it again.
        link->thread->run([this] { versions = std::make_unique<CZltVersions>(); });
    }
    void TearDown() override
    {
        // The order matters: work still under way has to end first, since commands hold a plain
        // pointer to the record. The record then goes while the link's thread still exists to run
        // its destructor, and the link goes before the device it was built on is waited for a last
        // time.
        settle();
        link->thread->run([this] { versions.reset(); });
        link.reset();
        uart.waitIdle();
        CMessagingFixture::TearDown();
    }
    // Waits until neither the device nor the threads have work left. One wait on each is not
    // enough, because a reply handled by a thread can cause the next request, which makes the
    // device busy again.
    void settle()
    {
        // The link counts as settled when the device's number is the same before and after the
        // threads were idle, so nothing passed on the UART in between. The limit of 100 rounds
        // turns an exchange that never ends into a test failure instead of a hang. FAIL() leaves
        // only this function; the calling test goes on.
        for (int round = 0; round < 100; ++round)
        {
            const uint64_t before = uart.waitIdle();
            OXF::waitAllIdle();
            if (uart.waitIdle() == before)
                return;
        }
        FAIL() << "the link did not settle";
    }
    // Runs the command from the runner's queue against the replies; the line it made.
    Lines run(CZltCommand& command, std::vector<CFakeUart::SStep> replies)
    {
        // The device's record of the line grows over the whole test, so the count taken here marks
        // where this command's part begins. The replies must be scripted before the command is
        // queued, as the link's thread may write the request at once.
        const std::size_t before = uart.line().size();
        uart.script(std::move(replies));
        link->queue(command, caller);
        settle();
        const Lines all = uart.line();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // Hands the command the fixture's record on the link's thread and returns the same command, so
    // that it can be wrapped around make(). The pointer stays valid until TearDown().
    template <class T> T& withVersions(T& command)
    {
        link->thread->run([&] { command.setVersions(versions.get()); });
        return command;
    }

    // Declared before the link, which is built on it, so that it is also destroyed after the link.
    CFakeUart uart;
    EXMTest::CRecordingExm exceptions;
    std::unique_ptr<CFootLink> link;
    std::unique_ptr<CZltVersions> versions;
    // Collects what the commands report until take() fetches it. Several runs can therefore be
    // checked with one take(), as the XY test does.
    CRecordingCaller caller;
};

// For replies already held in a string, whose length is known. Literals prefer the template below,
// which needs no conversion to std::string.
CFakeUart::SStep reply(const std::string& bytes)
{
    return CFakeUart::reply(bytes);
}

// A literal's bytes, zero bytes included.
template <std::size_t N> CFakeUart::SStep reply(const char (&bytes)[N])
{
    // N counts the terminating zero the language adds, which is not part of the reply: "S\x20" has
    // N = 3 and gives the two bytes 'S' and 0x20.
    return CFakeUart::reply(std::string(bytes, N - 1));
}

std::string ack()
{
    return std::string(1, '\x06');
}

// ---- one row per command: the request on the line, the reply, what the caller hears ----

TEST_F(ASLFootCommands, EveryCommandWritesItsRequestAndReportsItsAcceptedReply)
{
    // make is a function, not a finished command, because several commands take their argument
    // from a static setter. It is called just before the row runs, so the setting is in place when
    // the request is written. An empty heard means that the caller is told nothing, as with
    // CGetSurfaceQuality.
    struct SRow
    {
        const char* name;
        std::function<CZltCommand&()> make;
        std::vector<CFakeUart::SStep> replies;
        Lines line;
        Lines heard;
    };
    // Four bytes are two 16-bit words, so the CFillBuffer row sends the count 02 before the data
    // and expects back the count, the start 0x0040 and the end 0x0040 + 2 = 0x0042, high bytes
    // first. The page is declared before the rows because their lambdas refer to it.
    CPage page(0x40, {0x11, 0x22, 0x33, 0x44});
    const std::vector<SRow> rows = {
        {"CGetResolutionY",
         [&]() -> CZltCommand& {
             auto& c = withVersions(link->make<CGetResolutionY>());
             // The first reply only gives the value to compare with, so one required match takes
             // two equal replies. The bytes 0x3f, 0x80, 0, 0 are 1.0, whose bits are the int
             // 1065353216.
             link->thread->run([&] { c.setRequiredMatches(1); });
             return c;
         },
         {reply("Y\x3f\x80\x00\x00"), reply("Y\x3f\x80\x00\x00")},
         {"write 59", "write 59"},
         {"resolution 1065353216"}},
        {"CGetResolutionX",
         [&]() -> CZltCommand& {
             auto& c = withVersions(link->make<CGetResolutionX>());
             // Three matches after the first reply make four requests on the line, yet the caller
             // hears a single resolution.
             link->thread->run([&] { c.setRequiredMatches(3); });
             return c;
         },
         {reply(V800), reply(V800), reply(V800), reply(V800)},
         {"write 4b", "write 4b", "write 4b", "write 4b"},
         {"resolution 1145569280"}},
        {"CGetChassisNumber",
         [&]() -> CZltCommand& { return withVersions(link->make<CGetChassisNumber>()); },
         {reply("C06333355")},
         {"write 43"},
         {"done"}},
        {"CGetProductionDate",
         [&]() -> CZltCommand& { return withVersions(link->make<CGetProductionDate>()); },
         {reply("D06122006")},
         {"write 44"},
         {"done"}},
        {"CGetSerialNumber",
         [&]() -> CZltCommand& { return withVersions(link->make<CGetSerialNumber>()); },
         {reply("N3333335566")},
         {"write 4e"},
         {"done"}},
        {"CGetVersion 'B'",
         [&]() -> CZltCommand& {
             // The letter set here is itself the request byte: 'B' is written as 42. It is a
             // static setting shared by the CGetVersion commands, so it has to be set before the
             // command runs.
             CGetVersion::setVersionType('B');
             return withVersions(link->make<CGetVersion>());
         },
         {reply("B0027")},
         {"write 42"},
         {"done"}},
        {"CStartBootloaderMode",
         [&]() -> CZltCommand& { return link->make<CStartBootloaderMode>(); },
         {reply(ack())},
         {"write 50"},
         {"done"}},
        {"CSetAddress",
         [&]() -> CZltCommand& {
             // The address follows the request byte 0x40 with its high byte first, so 0x1234
             // appears on the line as 401234. A UART reset precedes this request.
             CSetAddress::setAddress(0x1234);
             return link->make<CSetAddress>();
         },
         {reply(ack())},
         {"reset", "write 401234"},
         {"done"}},
        {"CGetLed",
         [&]() -> CZltCommand& { return link->make<CGetLed>(); },
         {reply(std::string("L\x01", 2))},
         {"write 4c"},
         {"led on"}},
        {"CSetLed",
         [&]() -> CZltCommand& {
             CSetLed::setLed(true);
             return link->make<CSetLed>();
         },
         {reply(ack())},
         {"write 6c01"},
         {"done"}},
        {"CPageWrite",
         [&]() -> CZltCommand& { return link->make<CPageWrite>(); },
         {reply(ack())},
         {"write 6d"},
         {"done"}},
        {"CReadProgrammMemory",
         [&]() -> CZltCommand& {
             auto& c = link->make<CReadProgrammMemory>();
             // Index 2 selects the page bytes 0x33 and 0x44. The foot sends the pair with the
             // later byte first, so the accepted reply is 0x44, 0x33.
             link->thread->run([&] {
                 c.setPage(&page);
                 c.setIndex(2);
             });
             return c;
         },
         {reply("\x44\x33")},
         {"write 52"},
         {"done"}},
        {"CFillBuffer",
         [&]() -> CZltCommand& {
             auto& c = link->make<CFillBuffer>();
             link->thread->run([&] { c.setPage(&page); });
             return c;
         },
         {reply(std::string("\x02\x00\x40\x00\x42", 5))},
         {"write 4d0211223344"},
         {"done"}},
        {"CGetXYData",
         [&]() -> CZltCommand& { return link->make<CGetXYData>(); },
         {reply("Z\x01\x02\x03\x04")},
         {"write 5a"},
         {"xy 0 0"}},
        {"CGetSurfaceQuality",
         [&]() -> CZltCommand& { return link->make<CGetSurfaceQuality>(); },
         {reply("Q\x09")},
         {"write 51"},
         {}},
        {"CCommand",
         [&]() -> CZltCommand& {
             CCommand::setCommandByte(CCommand::CHIP_ERASE);
             return link->make<CCommand>();
         },
         {reply(ack())},
         {"write 65"},
         {"done"}},
        {"CGetPageSize",
         [&]() -> CZltCommand& { return link->make<CGetPageSize>(); },
         {reply("S\x20")},
         {"write 53"},
         {"pageSize 32"}},
        {"CStopMeasurement",
         [&]() -> CZltCommand& {
             // Unlike the other commands here, this one is built with the thread and has to be
             // started on it before it is queued. It writes the same request, 4a, as CGetMode, but
             // reports just "done" where the mode query reports the mode.
             auto& c = link->make<CStopMeasurement>(link->thread->get());
             link->thread->run([&] { c.start(SYMI::CStepTokenPtr()); });
             return c;
         },
         {reply("p")},
         {"reset", "write 4a"},
         {"done"}},
        {"CGetMode",
         [&]() -> CZltCommand& { return link->make<CGetMode>(); },
         {reply("a")},
         {"reset", "write 4a"},
         {"mode a"}},
        {"CStartMeasurement",
         [&]() -> CZltCommand& { return link->make<CStartMeasurement>(); },
         {reply("s\x00\x00")},
         {"write 31"},
         {"done"}},
        {"CStartApplication",
         [&]() -> CZltCommand& { return link->make<CStartApplication>(); },
         {reply(ack())},
         {"write 5a"},
         {"done"}},
    };
    // The rows share one link, one caller and one versions record. run() returns only the new
    // lines and take() empties the caller's record, so the rows do not mix on those two; the
    // values stored in the record are kept for the check after the loop.
    for (const SRow& row : rows)
    {
        CZltCommand& command = row.make();
        EXPECT_EQ(run(command, row.replies), row.line) << row.name;
        EXPECT_EQ(caller.take(), row.heard) << row.name;
    }
    // The record is read on the link's thread. The texts are stored without the letter that opens
    // the reply: "C06333355" becomes "06333355".
    link->thread->run([&] {
        EXPECT_EQ(versions->getSensorResolutionX(), 800.0F);
        EXPECT_EQ(versions->getSensorResolutionY(), 1.0F);
        EXPECT_EQ(versions->getChassisNumber(), "06333355");
        EXPECT_EQ(versions->getProductionDate(), "06122006");
        EXPECT_EQ(versions->getSerialNumber(), "3333335566");
        EXPECT_EQ(versions->getBootloaderVersion(), "0027");
    });
}

// ---- replies that are not accepted ----

TEST_F(ASLFootCommands, RejectedRepliesRepeatTwiceThenFailAndAreTracedWithWhatWasExpected)
{
    struct SRow
    {
        const char* name;
        std::function<CZltCommand&()> make;
        std::string reply;
        std::string trace;
    };
    // The values sit right at the edges of what is accepted: 2 is the first LED value after 0 and
    // 1, while 0 and 0x81 = 129 are the neighbours of the range 1 to 128.
    const std::vector<SRow> rows = {
        {"LED value 2", [&]() -> CZltCommand& { return link->make<CGetLed>(); },
         std::string("L\x02", 2), "CGetLed: reply byte 0x02 rejected, expected 0 or 1 after 'L'"},
        {"mode query answered by ACK", [&]() -> CZltCommand& { return link->make<CGetMode>(); },
         ack(), "CGetMode: reply byte 0x06 rejected, expected 'a' or 'p'"},
        {"page size 0", [&]() -> CZltCommand& { return link->make<CGetPageSize>(); },
         std::string("S\x00", 2),
         "CGetPageSize: reply byte 0x00 rejected, expected a page size of 1 to 128 words"},
        {"page size 129", [&]() -> CZltCommand& { return link->make<CGetPageSize>(); },
         std::string("S\x81", 2),
         "CGetPageSize: reply byte 0x81 rejected, expected a page size of 1 to 128 words"},
        {"action answered by NAK",
         [&]() -> CZltCommand& { return link->make<CStartBootloaderMode>(); }, std::string("\x15"),
         "CStartBootloaderMode: reply byte 0x15 rejected, expected 0x06 (ACK)"},
        {"measurement start without 's'",
         [&]() -> CZltCommand& { return link->make<CStartMeasurement>(); },
         std::string("x\x00\x00", 3),
         "CStartMeasurement: reply byte 0x78 'x' rejected, expected 's' and two bytes"},
    };
    for (const SRow& row : rows)
    {
        // Created anew for each row and before the command runs, so that it holds this row's
        // traces and no others.
        CMDITest::CZoneTraces traces({"ASLANS"}, TCSI::eWarning);
        CZltCommand& command = row.make();
        // Three replies are scripted, one for the first request and one for each of the two
        // repeats. Only the writes are counted, because the line also shows UART resets, and their
        // number differs between commands.
        const Lines line = run(command, {reply(row.reply), reply(row.reply), reply(row.reply)});
        EXPECT_EQ(std::count_if(line.begin(), line.end(),
                                [](const std::string& l) { return l.rfind("write", 0) == 0; }),
                  3)
            << row.name;
        EXPECT_EQ(caller.take(), Lines{"failed"}) << row.name;
        const Lines traced = traces.take();
        // A fatal check, since the next line reads traced[0] and must not do so on an empty list.
        // Each rejected reply leaves one trace; the text is compared for the first.
        ASSERT_EQ(traced.size(), 3u) << row.name;
        EXPECT_EQ(traced[0], "ASLANS 3 " + row.trace) << row.name;
    }
}

// Receives the outcome of a step requested with a token. The flags are atomic so that the test can
// read them from its own thread, whichever thread makes the call.
class CStep : public SYMI::IManagerCB
{
public:
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

TEST_F(ASLFootCommands, TheStopAcceptsAckAndBothModesWhereTheModeQueryAcceptsOnlyTheModes)
{
    // One start() serves all three runs below: the command stays in its working state after a
    // "done" and can be queued again.
    auto& stop = link->make<CStopMeasurement>(link->thread->get());
    link->thread->run([&] { stop.start(SYMI::CStepTokenPtr()); });
    for (const std::string& answer : {ack(), std::string("a"), std::string("p")})
    {
        EXPECT_EQ(run(stop, {reply(answer)}), (Lines{"reset", "write 4a"}));
        EXPECT_EQ(caller.take(), Lines{"done"}) << asltest::hex(answer);
    }
    link->thread->run(
        [&] { EXPECT_STREQ(stop.getCurrentLeaf()->getName(), "CStopMeasurement_working"); });
    CStep step;
    // The step object must outlive the token, which points to it, so it is a local of the test and
    // settle() runs before its flag is read. After the step is done, the command rests in its
    // prepared state and not in the working one.
    stop.prepareTerminate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)));
    settle();
    EXPECT_TRUE(step.done.load());
    link->thread->run([&] {
        EXPECT_STREQ(stop.getCurrentLeaf()->getName(), "CStopMeasurement_terminationPrepared");
    });

    auto& mode = link->make<CGetMode>();
    EXPECT_EQ(run(mode, {reply("p")}), (Lines{"reset", "write 4a"}));
    EXPECT_EQ(caller.take(), Lines{"mode p"});
    // Each request after a reset of its own; each rejection resets once more.
    EXPECT_EQ(run(mode, {reply(ack()), reply(ack()), reply(ack())}),
              (Lines{"reset", "write 4a", "reset", "reset", "write 4a", "reset", "reset",
                     "write 4a", "reset"}));
    EXPECT_EQ(caller.take(), Lines{"failed"});
}

TEST_F(ASLFootCommands, AStableResolutionIsAcceptedOnTheFourthAndAnUnstableOneFailsAfterThreeSeries)
{
    // The same command is used for three cases. reset() comes before each, so that no value or
    // count of the case before enters the next one.
    auto& x = withVersions(link->make<CGetResolutionX>());
    link->thread->run([&] {
        x.setRequiredMatches(3);
        x.reset();
    });
    EXPECT_EQ(run(x, {reply(V800), reply(V800), reply(V800), reply(V800)}).size(), 4u);
    EXPECT_EQ(caller.take(), Lines{"resolution 1145569280"});

    // Alternating values: every reply differs from its predecessor, so each series ends after
    // required matches + 1 = 4 replies; the third series fails.
    const std::string other("K\x44\x49\x00\x00", 5);
    // The other value, 0x44490000, is 804.0. Twelve replies are three series of four: 804, 800,
    // 804, 800 each time. With one UART reset after each series the line has 12 + 3 = 15 entries.
    std::vector<CFakeUart::SStep> alternating;
    for (int i = 0; i < 12; ++i)
        alternating.push_back(reply(i % 2 == 0 ? other : V800));
    link->thread->run([&] { x.reset(); });
    EXPECT_EQ(run(x, alternating).size(), 12u + 3u) << "each series ends with a UART reset";
    EXPECT_EQ(caller.take(), Lines{"failed"});

    // A wrong letter stores 0 as the resolution, then the reply-error rule repeats the request.
    link->thread->run([&] { x.reset(); });
    // The rejected reply brings the wanted value no nearer: four replies of 800.0 are still needed
    // after it. That makes five writes, with the one reset behind the first.
    EXPECT_EQ(
        run(x, {reply("Y\x44\x48\x00\x00"), reply(V800), reply(V800), reply(V800), reply(V800)}),
        (Lines{"write 4b", "reset", "write 4b", "write 4b", "write 4b", "write 4b"}));
    EXPECT_EQ(caller.take(), Lines{"resolution 1145569280"});
}

TEST_F(ASLFootCommands, IdentityTextsWithOtherCharactersAreStoredAsInvalidAndStillDone)
{
    auto& serial = withVersions(link->make<CGetSerialNumber>());
    // The three texts hold a minus, a space and a zero byte. The last literal is split because a
    // hex escape takes in every hex digit that follows, so the digits 35566 would otherwise join
    // \x00. Its length is given as 11 to carry the zero byte along: 'N', four digits, the zero and
    // five digits.
    for (const std::string& text : {std::string("N33333-5566"), std::string("N3333 35566"),
                                    std::string("N3333\x00"
                                                "35566",
                                                11)})
    {
        run(serial, {reply(text)});
        EXPECT_EQ(caller.take(), Lines{"done"});
        link->thread->run([&] { EXPECT_EQ(versions->getSerialNumber(), "Invalid"); });
    }
    // The version named by the reply's first byte is stored, not the one asked for.
    CGetVersion::setVersionType('E');
    auto& version = withVersions(link->make<CGetVersion>());
    EXPECT_EQ(run(version, {reply("H0030")}), Lines{"write 45"});
    EXPECT_EQ(caller.take(), Lines{"done"});
    link->thread->run([&] {
        // 'H' stands for the hardware revision and 'E' for the application version. The request
        // asked for 'E', so the application version staying empty shows that the answer was not
        // filed under the requested letter.
        EXPECT_EQ(versions->getHardwareRevision(), "0030");
        EXPECT_EQ(versions->getApplicationVersion(), "");
    });
}

TEST_F(ASLFootCommands, XYDataReportsZeroFirstThenSignedSixteenBitValues)
{
    // After reset() the first reply is reported as 0 and 0 whatever it holds, here 0x7f7f twice.
    // The second is read high byte first: 0xfffe is -2 as a signed 16-bit value and 0x0005 is 5.
    // Both reports are fetched with one take().
    auto& xy = link->make<CGetXYData>();
    link->thread->run([&] { xy.reset(); });
    run(xy, {reply("Z\x7f\x7f\x7f\x7f")});
    run(xy, {reply(std::string("Z\xff\xfe\x00\x05", 5))});
    EXPECT_EQ(caller.take(), (Lines{"xy 0 0", "xy -2 5"}));
}

TEST_F(ASLFootCommands, PageCommandsFailAtOnceOnAWrongReplyOrAUartError)
{
    // Six bytes are three words, so the count sent is 03 and the accepted end address is 0x7ffe +
    // 3 = 0x8001. This end has the top bit set, which would go wrong if addresses were compared as
    // signed values on one side only.
    CPage page(0x7ffe, {1, 2, 3, 4, 5, 6});
    auto& fill = link->make<CFillBuffer>();
    auto& read = link->make<CReadProgrammMemory>();
    link->thread->run([&] {
        fill.setPage(&page);
        read.setPage(&page);
        read.setIndex(4);
    });
    // End address wraps at 16 bits: 0x7FFE + 3.
    EXPECT_EQ(run(fill, {reply(std::string("\x03\x7f\xfe\x80\x01", 5))}),
              Lines{"write 4d03010203040506"});
    EXPECT_EQ(caller.take(), Lines{"done"});
    // The end address is one too high. A single scripted reply is enough, because these commands
    // do not repeat: one write, one UART reset and "failed".
    EXPECT_EQ(run(fill, {reply(std::string("\x03\x7f\xfe\x80\x02", 5))}),
              (Lines{"write 4d03010203040506", "reset"}));
    EXPECT_EQ(caller.take(), Lines{"failed"});
    EXPECT_EQ(run(fill, {CFakeUart::error(IOPI::IUartDeviceCB::eError_Frame)}),
              (Lines{"write 4d03010203040506", "reset"}));
    EXPECT_EQ(caller.take(), Lines{"failed"});

    // Index 4 selects the page bytes 5 and 6, expected with the later one first. The same bytes in
    // page order are rejected in the next run.
    EXPECT_EQ(run(read, {reply("\x06\x05")}), Lines{"write 52"});
    EXPECT_EQ(caller.take(), Lines{"done"});
    EXPECT_EQ(run(read, {reply("\x05\x06")}), (Lines{"write 52", "reset"}));
    EXPECT_EQ(caller.take(), Lines{"failed"});
    // An index past the page reads nothing outside it.
    link->thread->run([&] { read.setIndex(6); });
    // The page has the indices 0 to 5, so 6 is the first one outside. The command then has nothing
    // to compare with and fails on the reply.
    run(read, {reply("\xff\xff")});
    EXPECT_EQ(caller.take(), Lines{"failed"});
}

// ---- position notifications ----

class CPositionLog : public IPositionNotificationCB
{
public:
    // Needs no lock, because the test registers the windows on the link's thread and also reads
    // the ids there.
    void onPositionReached(uint16_t id) override { ids.push_back(id); }
    std::vector<uint16_t> ids;
};

// The shaft's messages are sent from a thread of their own, while the notifications live on the
// link's thread. Waiting for all threads to be idle between sending and checking makes sure that
// the messages have been delivered.
TEST_F(ASLFootCommands, APositionNotificationTellsItsIdOnEnteringItsWindowOnly)
{
    CPositionLog log;
    std::unique_ptr<CPositionNotification> up;
    std::unique_ptr<CPositionNotification> down;
    link->thread->run([&] {
        // The ids 0 and 2 are free choices of the test; they come back through onPositionReached()
        // and tell the two notifications apart in one log.
        up = std::make_unique<CPositionNotification>(&log, 0, CPositionNotification::NEEDLE_UP);
        down = std::make_unique<CPositionNotification>(&log, 2, CPositionNotification::NEEDLE_DOWN);
        up->registerWindow();
        down->registerWindow();
    });
    MSGITest::CTestThread shaft("UMS", 13);
    shaft.run([] {
        // send() is given a pointer to the name, and the receiver runs on another thread. Static
        // storage keeps the name valid after this lambda has returned, however late the message is
        // handled.
        static const std::string upName = CPositionNotification::NEEDLE_UP;
        static const std::string downName = CPositionNotification::NEEDLE_DOWN;
        UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
        // Entering the upper window gives id 0, leaving it gives nothing and entering the lower
        // one gives id 2, hence the expected list of 0 and 2.
        windows.send(&upName, true, 1, 0, nullptr, nullptr);
        windows.send(&upName, false, 1, 0, nullptr, nullptr);
        windows.send(&downName, true, 1, 0, nullptr, nullptr);
    });
    OXF::waitAllIdle();
    link->thread->run([&] {
        EXPECT_EQ(log.ids, (std::vector<uint16_t>{0, 2}));
        up->unregisterWindow();
    });
    shaft.run([] {
        static const std::string upName = CPositionNotification::NEEDLE_UP;
        UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
        // Entering the upper window again must add nothing now that its notification is
        // unregistered. The lower one is still registered but waits for another name, so the log
        // stays at two ids.
        windows.send(&upName, true, 1, 0, nullptr, nullptr);
    });
    OXF::waitAllIdle();
    link->thread->run([&] {
        EXPECT_EQ(log.ids.size(), 2u);
        // Destroyed on the thread that created them, and before the log they point to goes out of
        // scope.
        up.reset();
        down.reset();
    });
}

// ---- the versions record ----

class CParameterLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CParameterLog()
    {
        // These ids are the eight values of the versions record, each published as a parameter of
        // its own.
        for (int id = 441; id <= 448; ++id)
            subscribe(id, true);
    }
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        std::lock_guard<std::mutex> lock(mutex);
        // Texts are put in quotes, so an empty text shows as 441="" and cannot be mistaken for a
        // number. Numbers are printed by std::to_string with six decimals: 800.0 becomes
        // 800.000000.
        lines.push_back(std::to_string(p->getId()) + "=" +
                        (value->isString() ? "\"" + value->getString() + "\""
                                           : std::to_string(value->getFloat())));
    }
    std::mutex mutex;
    Lines lines;
};

TEST_F(ASLFootCommands, TheVersionsRecordPublishesEveryStoreAndResetsInItsOrder)
{
    MSGITest::CTestThread observer("PAR", 20);
    std::unique_ptr<CParameterLog> log;
    // The subscriptions have to exist before the first store below, or its message would be
    // missed. The log is created, read and destroyed on the observer's thread.
    observer.run([&] { log = std::make_unique<CParameterLog>(); });
    link->thread->run([&] {
        // Storing the same text twice is published twice, so receivers cannot take a message as a
        // sign that the value differs. With the resolution that makes three lines; reset() adds
        // eight, one for each id from 441 to 448 in rising order, also for values that were
        // already empty.
        versions->setApplicationVersion("0033");
        versions->setApplicationVersion("0033");
        versions->setSensorResolutionX(CZltVersions::floatFromBits(0x44480000));
        versions->reset();
    });
    OXF::waitAllIdle();
    observer.run([&] {
        EXPECT_EQ(log->lines, (Lines{"445=\"0033\"", "445=\"0033\"", "446=800.000000", "441=\"\"",
                                     "442=\"\"", "443=\"\"", "444=\"\"", "445=\"\"", "446=0.000000",
                                     "447=0.000000", "448=\"\""}));
        log.reset();
    });
}

// ---- against the emulated foot ----

std::string footGraph()
{
    using namespace PFETest;
    // The point id "uartZlt" is the name under which SetUp() looks up the device. The resolutions
    // 800 and 1 are what the tests later expect as the ints 1145569280 and 1065353216, and the X
    // and Y inputs stay at 0.
    return file({input("Connected", "1"), input("X", "0"), input("Y", "0"),
                 node("Zlt", "ZltOutputPoint",
                      {attribute("PointId", "String", "uartZlt"),
                       attribute("Description", "String", "uartZlt"),
                       attribute("RangeMin", "UnsignedInteger", "0"),
                       attribute("RangeMax", "UnsignedInteger", "255")},
                      {reference("Connected", "Connected"), reference("PositionX", "X"),
                       reference("PositionY", "Y"), constant("ResolutionX", "800"),
                       constant("ResolutionY", "1"), constant("Behavior", "0")})});
}

// Fixture that puts the same link on the emulated foot's UART instead of the scripted one. Nothing
// is scripted here: the replies come from the emulator, and time passes only when a test steps the
// ticks.
class ASLEmulatedFoot : public PFETest::CEmulatorFixture
{
protected:
    void SetUp() override
    {
        CEmulatorFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        // The manager has to be in place before the graph is loaded, since the foot's device is
        // then fetched from it by name.
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        // The mode is a static setting and would carry over from one test to the next. It is set
        // to the bootloader before the graph is loaded and put back in TearDown().
        PFE::CZltOutputPoint::setApplicationMode(false);
        ASSERT_TRUE(load(footGraph())) << errorText();
        device =
            IOPI::IUartDevice::castFrom(IOPI::IIOPointMGR::getInstance()->getIOPoint("uartZlt"));
        ASSERT_NE(device, nullptr);
        link = std::make_unique<CFootLink>(*device);
        link->thread->run([this] { versions = std::make_unique<CZltVersions>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        // SetUp() may have ended early at one of its fatal checks. GoogleTest still calls
        // TearDown() then, and no link exists.
        if (link)
        {
            link->thread->run([this] { versions.reset(); });
            link.reset();
        }
        PFE::CZltOutputPoint::setApplicationMode(false);
        CEmulatorFixture::TearDown();
        IOPI::IIOPointMGR::deleteInstance();
    }
    template <class T> T& withVersions(T& command)
    {
        link->thread->run([&] { command.setVersions(versions.get()); });
        return command;
    }
    // The optional time is stepped in ticks of 10 ms: 200 gives 20 ticks, and a value below 10
    // gives none. The first wait lets the command finish before time moves on; the second lets the
    // threads handle what the ticks brought about.
    void runOn(CZltCommand& command, int ms = 0)
    {
        link->queue(command, caller);
        OXF::waitAllIdle();
        if (ms > 0)
        {
            OXF::stepTicks(static_cast<uint32_t>(ms / 10));
            OXF::waitAllIdle();
        }
    }

    IOPI::IUartDevice* device = nullptr;
    std::unique_ptr<CFootLink> link;
    std::unique_ptr<CZltVersions> versions;
    CRecordingCaller caller;
};

TEST_F(ASLEmulatedFoot, TheCommandsOfBothModesGetTheFootsAnswers)
{
    // The foot starts in its bootloader.
    auto& mode = link->make<CGetMode>();
    runOn(mode);
    auto& pageSize = link->make<CGetPageSize>();
    runOn(pageSize);
    // From here the calls follow the order of programming a page: set the address, fill the
    // buffer, write the page, read it back. The "done" of the last one says that the foot returned
    // the bytes 0xAA and 0xBB at index 0.
    CSetAddress::setAddress(0x0020);
    auto& address = link->make<CSetAddress>();
    runOn(address);
    CPage page(0x0020, {0xAA, 0xBB, 0xCC, 0xDD});
    auto& fill = link->make<CFillBuffer>();
    auto& write = link->make<CPageWrite>();
    auto& readBack = link->make<CReadProgrammMemory>();
    link->thread->run([&] {
        fill.setPage(&page);
        readBack.setPage(&page);
        readBack.setIndex(0);
    });
    runOn(fill);
    runOn(write);
    runOn(readBack);
    // Ends the bootloader part. This command writes 5a, the same byte as CGetXYData, so what the
    // foot does with it depends on the mode it is in.
    auto& start = link->make<CStartApplication>();
    runOn(start);
    EXPECT_EQ(caller.take(),
              (Lines{"mode p", "pageSize 32", "done", "done", "done", "done", "done"}));

    // Now the application.
    runOn(mode);
    auto& x = withVersions(link->make<CGetResolutionX>());
    auto& y = withVersions(link->make<CGetResolutionY>());
    link->thread->run([&] {
        x.setRequiredMatches(3);
        y.setRequiredMatches(3);
    });
    runOn(x);
    runOn(y);
    // One command object asks for three versions in turn. Changing the static letter between the
    // runs is possible because runOn() returns only when the threads are idle, so the request
    // before has been written.
    CGetVersion::setVersionType('H');
    auto& version = withVersions(link->make<CGetVersion>());
    runOn(version);
    CGetVersion::setVersionType('E');
    runOn(version);
    CGetVersion::setVersionType('B');
    runOn(version);
    auto& serial = withVersions(link->make<CGetSerialNumber>());
    auto& chassis = withVersions(link->make<CGetChassisNumber>());
    auto& date = withVersions(link->make<CGetProductionDate>());
    runOn(serial);
    runOn(chassis);
    runOn(date);
    CSetLed::setLed(true);
    auto& setLed = link->make<CSetLed>();
    auto& getLed = link->make<CGetLed>();
    runOn(setLed);
    runOn(getLed);
    auto& xy = link->make<CGetXYData>();
    runOn(xy);
    auto& quality = link->make<CGetSurfaceQuality>();
    runOn(quality);
    auto& measure = link->make<CStartMeasurement>();
    runOn(measure, 10);
    auto& stop = link->make<CStopMeasurement>(link->thread->get());
    link->thread->run([&] { stop.start(SYMI::CStepTokenPtr()); });
    runOn(stop);
    auto& bootloader = link->make<CStartBootloaderMode>();
    runOn(bootloader);
    runOn(mode);
    // Sixteen reports for seventeen runs, because CGetSurfaceQuality tells the caller nothing. The
    // seven "done" in a row are three versions, three identity texts and the LED being set; the
    // closing "mode p" shows that the foot is back in its bootloader.
    EXPECT_EQ(caller.take(), (Lines{"mode a", "resolution 1145569280", "resolution 1065353216",
                                    "done", "done", "done", "done", "done", "done", "done",
                                    "led on", "xy 0 0", "done", "done", "done", "mode p"}));
    link->thread->run([&] {
        EXPECT_EQ(versions->getSensorResolutionX(), 800.0F);
        EXPECT_EQ(versions->getHardwareRevision(), "0030");
        EXPECT_EQ(versions->getApplicationVersion(), "0033");
        EXPECT_EQ(versions->getBootloaderVersion(), "0027");
        EXPECT_EQ(versions->getSerialNumber(), "3333335566");
    });
}

// The foot keeps sending telegrams until the stop's UART reset, which also drops those it sent
// before: the 'J' is answered by the foot itself, not by an old telegram.
TEST_F(ASLEmulatedFoot, TheStopAfterTelegramsIsAnsweredAtTheFirstRequest)
{
    // Puts the foot straight into its application, without the bootloader commands of the test
    // above.
    PFE::CZltOutputPoint::setApplicationMode(true);
    auto& measure = link->make<CStartMeasurement>();
    // 200 ms are 20 ticks, time for the foot to send telegrams that are still under way when the
    // stop begins.
    runOn(measure, 200);
    auto& stop = link->make<CStopMeasurement>(link->thread->get());
    link->thread->run([&] { stop.start(SYMI::CStepTokenPtr()); });
    runOn(stop);
    EXPECT_EQ(caller.take(), (Lines{"done", "done"}));
    link->thread->run([&] {
        // "done" alone would not prove the point, since the stop could also get there after a
        // repeat. Both counters at 0 show that the first request was answered with an accepted
        // reply and in time.
        EXPECT_EQ(stop.getReplyErrorRetries(), 0);
        EXPECT_EQ(stop.getTimeoutRetries(), 0);
    });
}

} // namespace
