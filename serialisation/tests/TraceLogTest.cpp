// The binary log: trace records as bytes (checked by a parser of python3's struct written
// here), batching and rotation of the log file, the five-minute tick, the read-back with its
// resynchronisation after torn records, the raw dump, and the decoding tool.
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/win/WinPath.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/TCS/CLogController.h"
#include "serialisation/TCS/CLogDecoder.h"
#include "serialisation/TCS/CLogWriter.h"
#include "serialisation/TCS/CTraceZoneControl.h"
#include "serialisation/TCSI/CTraceWriter.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/tests/SERIFilesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace TraceLogTest
{

// A record stores its zone as a hash of the name, so this value must come from the same "TCS" that
// the tests' CTraceZone objects carry. Otherwise the decoder could not turn it back into the name.
const uint32_t kTcsZone = TCSI::CTraceZone::hashName("TCS");

// The sink is given the address of target and writes into that string, so the string has to
// outlive the returned pointer and whatever record holds it.
RcPtr<BTI::ITypedWriter> memorySink(std::string& target)
{
    return RcPtr<BTI::ITypedWriter>(new SERI::CBinaryBufferWriter(&target));
}

// One record with a single string value, laid out by the trace writer.
std::string stringRecord(uint32_t zone, uint32_t thread, char level, char channel,
                         const std::string& text)
{
    // The inner block ends the record before the bytes are returned: its destructor completes it
    // with the end tag. A one-character text gives 10 header bytes, 1 tag, 2 length bytes, 1
    // character and 1 end tag, 15 in all.
    std::string bytes;
    {
        TCSI::CTraceWriter record(zone, thread, level, channel, memorySink(bytes));
        record.write(text);
    }
    return bytes;
}

// Builds the bytes expected at the head of each run's log. The thread id has a fixed width of four
// bytes, so tests that need just the size may pass any thread, while those comparing content must
// pass the controller's.
std::string syncRecord(uint32_t thread)
{
    return stringRecord(kTcsZone, thread, TCSI::eInfo, TCSI::eProcessing,
                        TCS::CLogDecoder::kSyncText);
}

// Decodes with a zone control of its own, apart from the fixture's. Zone names still resolve while
// a CTraceZone of that name exists in the test. Thread ids are printed as plain numbers, so a test
// can compare them without a table of thread names.
std::vector<TCS::CLogEntry> decode(const std::string& bytes)
{
    TCS::CTraceZoneControl zones;
    // The first callback refers to the local zones, so the decoder must not outlive this function.
    // Both callbacks fill a string passed in by the decoder.
    const TCS::CLogDecoder decoder(
        [&zones](std::string& out, uint32_t id) { zones.getZoneName(out, id); },
        [](std::string& out, uint32_t id) { out = std::to_string(id); });
    std::vector<TCS::CLogEntry> entries;
    decoder.decode(bytes.data(), static_cast<int>(bytes.size()), entries);
    return entries;
}

std::vector<std::string> texts(const std::vector<TCS::CLogEntry>& entries)
{
    std::vector<std::string> out;
    for (const auto& entry : entries)
        out.push_back(entry.getText());
    return out;
}

// The log controller on a framework thread of its own, over a fresh data folder, on the
// virtual clock.
class LogFixture : public SERIFilesTest::FilesFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the folder has to exist before anything opens a log in it, and the
        // framework has to be initialised, here on the virtual clock, before a thread of it is
        // created and started.
        FilesFixture::SetUp();
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        m_thread = std::make_unique<OMThread>("TCS");
        ASSERT_TRUE(m_thread->start());
    }

    void TearDown() override
    {
        // Pending records are worked off first. The thread is then stopped before the controller
        // goes, so nothing runs on a destroyed object, and the controller goes before the thread
        // it holds a plain pointer to. The framework and the folder come last because all of these
        // used them.
        OXF::waitAllIdle();
        m_thread->stop();
        m_controller.reset();
        m_thread.reset();
        OXF::end();
        FilesFixture::TearDown();
    }

    TCS::CLogController& start()
    {
        // Started on its own thread, as the trace controller starts it.
        m_controller = std::make_unique<TCS::CLogController>(&m_zones, m_thread.get());
        // Needs m_thread to be running already. Tests that prepare log or backup files write them
        // before calling start(), because the log is opened, and if full rotated, in here.
        MSGITest::CThreadRunner runner(m_thread.get());
        runner.run([this] { EXPECT_TRUE(m_controller->startBehavior()); });
        return *m_controller;
    }

    // A record through a log writer, as a trace site would write it; handed over at its end.
    void log(const std::string& text)
    {
        {
            // No thread id is passed, so the record carries that of the calling thread. The block
            // must close before the wait below: the destructor hands the record over, and waiting
            // earlier would find nothing to process.
            TCSI::CTraceWriter record(
                kTcsZone, TCSI::eWarning, TCSI::eDefault,
                RcPtr<BTI::ITypedWriter>(new TCS::CLogWriter(m_controller.get())));
            record.write(text);
        }
        // Lets the controller's thread take the record in, so that a caller may look at the file
        // size straight afterwards. The record may still be in the controller's buffer then;
        // drain() is what brings it to disk.
        OXF::waitAllIdle();
    }

    std::string logFile() const { return folder.read("AppData/logData.log"); }
    std::string backupFile() const { return folder.read("AppData/logData.bak"); }
    // Sync and tick records are written by the controller itself and therefore carry this id,
    // unlike records from log(), which carry the test thread's.
    uint32_t controllerThread() const { return m_thread->getOsId(); }

    TCSI::CTraceZone m_tcsZone{"TCS", TCSI::eWarning};
    TCS::CTraceZoneControl m_zones;
    std::unique_ptr<OMThread> m_thread;
    std::unique_ptr<TCS::CLogController> m_controller;
};

// A parser of the record layout from python3's struct, knowing nothing of ours.
std::string pythonRecords(const std::string& path)
{
    // The path is spliced into a quoted Python literal, so it must hold no quote or backslash.
    // '<IbbI' is little-endian without padding: 4 + 1 + 1 + 4 = 10 header bytes, hence p += 10.
    // Tags 1 and 4 are followed by a 16-bit length and that many bytes, the other value tags by a
    // fixed-size value, and tag 11 ends the record.
    return SERIFilesTest::runPython(R"PY(
import struct
data = open(')PY" + path + R"PY(', 'rb').read()
p = 0
while p < len(data):
    zone, level, channel, thread = struct.unpack_from('<IbbI', data, p)
    p += 10
    values = []
    while True:
        tag = data[p]
        p += 1
        if tag == 11:
            break
        if tag in (1, 4):
            n, = struct.unpack_from('<H', data, p)
            raw = data[p + 2:p + 2 + n]
            p += 2 + n
            values.append('bytes:' + raw.hex() if tag == 1 else 'str:' + raw.decode('latin-1'))
            continue
        name, form = {0: ('bool', '<H'), 2: ('uchar', '<B'), 3: ('char', '<c'), 5: ('double', '<d'),
                      6: ('float', '<f'), 7: ('long', '<i'), 8: ('short', '<h'), 9: ('ulong', '<I'),
                      10: ('ushort', '<H')}[tag]
        value, = struct.unpack_from(form, data, p)
        p += struct.calcsize(form)
        values.append('%s:%s' % (name, value.decode() if tag == 3 else repr(value)))
    print(zone, level, channel, thread, ' '.join(values))
)PY");
}

TEST_F(LogFixture, RecordsOnDiskReadByAnIndependentParser)
{
    start();
    {
        TCSI::CTraceWriter record(
            0x12345678u, 77u, TCSI::eError, TCSI::eOut,
            RcPtr<BTI::ITypedWriter>(new TCS::CLogWriter(m_controller.get())));
        // The values cover each tag the parser knows, with numbers near a limit or below zero so
        // that a wrong width or sign would show: 200 does not fit a signed byte, 4000000000 does
        // not fit a signed 32-bit integer.
        const unsigned char raw[] = {0x01, 0x02, 0xff};
        record.write(true)
            .write(BTI::CByteArray(raw, 3))
            .write(static_cast<unsigned char>(200))
            .write('Q');
        record.write(std::string("text")).write("c").write(-2.25).write(1.5f);
        record.write(static_cast<int32_t>(-100000)).write(static_cast<int16_t>(-2));
        record.write(static_cast<uint32_t>(4000000000u)).write(static_cast<uint16_t>(65000));
        record.writeBytes("ab", 2);
    }
    OXF::waitAllIdle();
    // The records are far below the batch size and would stay in memory; without this call the
    // parser would find an empty file.
    m_controller->drain();

    // The first line is the sync record. In the second, 305419896 is 0x12345678 in decimal, 2 and
    // 4 are eError and eOut, and thread 77 is the id passed in, not that of the thread that wrote.
    // A bool takes two bytes, so it reads as 1, and "ab" shows as hex 6162.
    const std::string expected = std::to_string(kTcsZone) + " 4 8 " +
                                 std::to_string(controllerThread()) + " str:+-*lOgSyNc*-+\n" +
                                 "305419896 2 4 77 bool:1 bytes:0102ff uchar:200 char:Q str:text "
                                 "str:c double:-2.25 float:1.5 "
                                 "long:-100000 short:-2 ulong:4000000000 ushort:65000 bytes:6162\n";
    EXPECT_EQ(pythonRecords(folder.data() + "/logData.log"), expected);
}

// A link planted in the log's place is not written through: the file it points at keeps its
// bytes, the run goes on without a log and says so once, after the file access said once why.
TEST_F(LogFixture, ALinkInTheLogsPlaceIsNeitherFollowedNorFatal)
{
    folder.write("outside.txt", "someone else's");
    std::filesystem::create_symlink(folder.root + "/outside.txt", folder.data() + "/logData.log");
    // Capturing begins before start() because the failure is already reported when the log is
    // opened. The two rounds of log and drain afterwards would repeat the messages if each attempt
    // reported again.
    testing::internal::CaptureStderr();
    start();
    log("first");
    m_controller->drain();
    log("second");
    m_controller->drain();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(folder.read("outside.txt"), "someone else's");
    EXPECT_EQ(said, "t52sim: cannot open 'logData.log': it is a symbolic link, which is not "
                    "followed to the machine's own file\n"
                    "t52sim: the binary log logData.log cannot be opened: this run keeps none\n");
}

TEST_F(LogFixture, FreshStartCreatesTheLogAndOpensItWithTheSyncRecord)
{
    start();
    EXPECT_TRUE(folder.has("AppData/logData.log"));
    // Opening creates an empty file: the sync record is put in the buffer first and reaches the
    // disk with the first drain, which is why the size is 0 here and 27 after it.
    EXPECT_EQ(logFile(), "");
    m_controller->drain();
    EXPECT_EQ(logFile(), syncRecord(controllerThread()));
    EXPECT_FALSE(folder.has("AppData/logData.bak"));
}

TEST_F(LogFixture, RecordsWaitInMemoryUntilTheBufferHolds1024Bytes)
{
    start();
    const std::string text(100, 'x');
    // One record is 10 + 1 + 2 + 100 + 1 = 114 bytes. The thread, level and channel given here do
    // not affect the size, so they need not match what log() writes.
    const std::size_t recordSize = stringRecord(kTcsZone, 0, 3, 1, text).size();
    std::size_t buffered = syncRecord(0).size();
    ASSERT_EQ(buffered, 27u);
    // With a batch size of 1024 this runs eight times: 27 + 8 * 114 = 939, and a ninth record
    // would make 1053. Each step checks that nothing has been written yet.
    while (buffered + recordSize < TCS::CLogController::kBatchSize)
    {
        log(text);
        buffered += recordSize;
        EXPECT_EQ(logFile().size(), 0u) << buffered;
    }
    log(text);
    // The record that reaches the limit goes out together with all that was waiting: 1053 bytes at
    // once, with no record split between file and buffer. That is the sync record plus nine
    // others.
    EXPECT_EQ(logFile().size(), buffered + recordSize);
    const auto entries = decode(logFile());
    ASSERT_EQ(entries.size(), 1 + (buffered - 27) / recordSize + 1);
    EXPECT_EQ(entries.back().getText(), text);
    EXPECT_EQ(entries.back().getZoneName(), "TCS");
}

TEST_F(LogFixture, LogIsRotatedWhenItHasReached65536Bytes)
{
    const std::size_t sync = syncRecord(0).size();
    // With the 27-byte sync record the last two cases start from 65509 and 65508 bytes and end at
    // 65536 and 65535. They pin the limit: rotation happens at 65536 exactly, not one byte before.
    const struct
    {
        std::size_t initial;
        bool rotatedAtStart;
        bool rotatedAtDrain;
    } cases[] = {
        {65535, false, true},        // the sync record pushes it over at the drain
        {65536, true, false},        // already full: rotated when the log is opened
        {65536 - sync, false, true}, // exactly 65536 after the drain
        {65535 - sync, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.initial);
        // Both files are rewritten for each case, since the folder is kept through the loop. The
        // backup's "old" shows whether a rotation has replaced it.
        folder.write("AppData/logData.log", std::string(c.initial, 'o'));
        folder.write("AppData/logData.bak", "old");
        start();
        // Compared as booleans: the files are too long to print.
        EXPECT_TRUE(backupFile() == (c.rotatedAtStart ? std::string(c.initial, 'o') : "old"));
        EXPECT_EQ(logFile().size(), c.rotatedAtStart ? 0u : c.initial);

        m_controller->drain();
        if (c.rotatedAtDrain)
        {
            // The drain writes first and rotates afterwards, so the sync record ends up in the
            // backup and the new log starts out empty.
            EXPECT_TRUE(backupFile() ==
                        std::string(c.initial, 'o') + syncRecord(controllerThread()));
            EXPECT_EQ(logFile(), "");
        }
        else
        {
            EXPECT_EQ(logFile().size(), (c.rotatedAtStart ? 0 : c.initial) + sync);
        }
        // Takes down controller and thread in the order TearDown uses, but leaves the framework
        // running. The next case needs a new thread since this one has been stopped.
        OXF::waitAllIdle();
        m_thread->stop();
        m_controller.reset();
        m_thread = std::make_unique<OMThread>("TCS");
        ASSERT_TRUE(m_thread->start());
    }
}

TEST_F(LogFixture, TickRecordFollowsEveryFiveMinutesOfLogging)
{
    start();
    // No tick before the first log data.
    OXF::stepMs(TCS::CLogController::kTickMs);
    log("first");
    // The interval counts from the first log data, not from the start. Ten milliseconds short of
    // it there must be no tick, and the 10 stepped further down complete the first interval. One
    // more full interval gives the second tick.
    OXF::stepMs(TCS::CLogController::kTickMs - 10);
    m_controller->drain();
    EXPECT_EQ(texts(decode(logFile())), (std::vector<std::string>{"+-*lOgSyNc*-+", "first"}));

    OXF::stepMs(10);
    OXF::stepMs(TCS::CLogController::kTickMs);
    m_controller->drain();
    const auto entries = decode(logFile());
    EXPECT_EQ(texts(entries),
              (std::vector<std::string>{"+-*lOgSyNc*-+", "first", "tick(5min)", "tick(5min)"}));
    EXPECT_EQ(entries.back().getLevel(), TCSI::eInfo);
    EXPECT_EQ(entries.back().getChannel(), TCSI::eProcessing);
    EXPECT_EQ(entries.back().getThreadName(), std::to_string(controllerThread()));
}

TEST(TraceLogDecoder, ValuesReadBackAsText)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values are joined without a separator. Floating-point values get three decimals, and
    // infinity reads like NaN. An unsigned 32-bit value prints as signed, so 4294967295 gives -1,
    // while the 16-bit 65535 stays as it is. The largest float is printed in full, but 1e39,
    // beyond float range, in exponent form.
    const struct
    {
        std::function<void(BTI::ITypedWriter&)> write;
        std::string text;
    } cases[] = {
        {[](BTI::ITypedWriter& w) { w.write(true).write(false); }, "truefalse"},
        {[](BTI::ITypedWriter& w) { w.writeBytes("raw", 3); }, "[Smoked CByteArray...]"},
        {[](BTI::ITypedWriter& w) { w.write('a').write(static_cast<unsigned char>('b')); }, "ab"},
        {[](BTI::ITypedWriter& w) { w.write(1.5f).write(-2.25); }, "1.500-2.250"},
        {[nan](BTI::ITypedWriter& w) { w.write(nan); }, " --NAN-- "},
        {[](BTI::ITypedWriter& w) { w.write(std::numeric_limits<float>::infinity()); },
         " --NAN-- "},
        {[](BTI::ITypedWriter& w) { w.write(static_cast<uint32_t>(4294967295u)); }, "-1"},
        {[](BTI::ITypedWriter& w) {
             w.write(static_cast<int32_t>(-7)).write(static_cast<int16_t>(-8));
         },
         "-7-8"},
        {[](BTI::ITypedWriter& w) { w.write(static_cast<uint16_t>(65535)); }, "65535"},
        {[](BTI::ITypedWriter& w) { w.write(3.4028234663852886e+38).write(1e39); },
         "340282346638528859811704183484516925440.0001.000e+39"},
        {[](BTI::ITypedWriter& w) { w.write("a").write(std::string("b")); }, "ab"},
    };
    for (const auto& c : cases)
    {
        std::string bytes;
        {
            TCSI::CTraceWriter record(kTcsZone, 5, TCSI::eError, TCSI::eMaster, memorySink(bytes));
            c.write(record);
        }
        // Decoding has to wait for the block above to close, because the end tag is written when
        // the record is destroyed.
        const auto entries = decode(bytes);
        ASSERT_EQ(entries.size(), 1u) << c.text;
        EXPECT_EQ(entries[0].getText(), c.text);
        EXPECT_EQ(entries[0].getLevel(), TCSI::eError);
        EXPECT_EQ(entries[0].getChannel(), TCSI::eMaster);
    }
}

TEST(TraceLogDecoder, UnknownTagsAreSkippedAndAnEntryShowsZoneThreadAndText)
{
    TCSI::CTraceZone zone("TCS", TCSI::eWarning);
    std::string bytes = stringRecord(kTcsZone, 42, 3, 1, "ab");
    // Offset 10 is the first byte after the header, where a value tag is expected. 0x63 and 0xc8
    // are beyond the known tags 0 to 11; each is passed over as a single byte and the string
    // behind them is still found.
    bytes.insert(10, "\x63\xc8", 2); // two unknown tags before the string
    const auto entries = decode(bytes + stringRecord(0xdeadbeefu, 1, 3, 1, "z"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].getDisplayText(), "TCS/42>ab");
    EXPECT_EQ(entries[1].getDisplayText(), "??"
                                           "?/1>z");
}

TEST(TraceLogDecoder, TornRecordsCostOnlyThemselves)
{
    const std::string first = stringRecord(kTcsZone, 1, 3, 1, "before");
    const std::string torn = stringRecord(kTcsZone, 1, 3, 1, std::string(40, 't'));
    const std::string after = stringRecord(kTcsZone, 2, 3, 1, "after");
    const std::string sync = syncRecord(2);
    // The process ended 5 bytes into the torn record's string; the next run's sync record and
    // its first record follow.
    const std::string tornPrefix = torn.substr(0, 10 + 1 + 2 + 5);

    // The torn string swallows the sync record: cut after the sync text, then reading goes on.
    {
        const auto entries = decode(first + tornPrefix + sync + after);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].getText(), "before");
        // The five characters are followed by the sync record's own first 13 bytes (header, tag,
        // length), read as text, and then the sync text, where the string is cut. What remains of
        // the sync record is its end tag, so "after" begins at a record boundary.
        EXPECT_EQ(entries[1].getText(), "ttttt" + sync.substr(0, 13) + "+-*lOgSyNc*-+");
        EXPECT_EQ(entries[2].getText(), "after");
    }
    // The torn string's length runs past the end of the file: the sync text is found all the same.
    {
        std::string longTorn = tornPrefix;
        // Offsets 11 and 12 hold the string's length, low byte first: 0xff and 0x7f make 32767,
        // far more than the data has left.
        longTorn[11] = static_cast<char>(0xff);
        longTorn[12] = 0x7f;
        const auto entries = decode(first + longTorn + sync + after);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[2].getText(), "after");
    }
    // The last record lacks its end tag, or ends inside a value: the text read so far.
    {
        std::string bytes;
        {
            TCSI::CTraceWriter record(kTcsZone, 3, 3, 1, memorySink(bytes));
            record.write("x").write(static_cast<int32_t>(12)).write(static_cast<int32_t>(34));
        }
        // Dropping one byte loses just the end tag, so both numbers are kept. Dropping three also
        // takes two of the four bytes of 34, and that value is left out. Seven bytes are less than
        // a header and give no entry at all.
        EXPECT_EQ(texts(decode(first + bytes.substr(0, bytes.size() - 1))),
                  (std::vector<std::string>{"before", "x1234"}));
        EXPECT_EQ(texts(decode(first + bytes.substr(0, bytes.size() - 3))),
                  (std::vector<std::string>{"before", "x12"}));
        EXPECT_EQ(texts(decode(first + bytes.substr(0, 7))), (std::vector<std::string>{"before"}));
    }
}

TEST_F(LogFixture, ReadBackGoesThroughTheBackupThenTheLogAndResynchronises)
{
    // Twenty bytes hold the header, tag, length and 7 of 60 characters. The 53 missing ones are
    // more than the 27 + 21 bytes that follow in this test, so the length runs past the end of the
    // file.
    const std::string torn = stringRecord(kTcsZone, 1, 3, 1, std::string(60, 't')).substr(0, 20);
    folder.write("AppData/logData.bak", stringRecord(kTcsZone, 1, 3, 1, "old"));
    folder.write("AppData/logData.log", stringRecord(kTcsZone, 1, 3, 1, "run one") + torn);
    start();
    log("run two");

    std::vector<TCS::CLogEntry> entries;
    // Nothing was drained before, so the sync record and "run two" are still buffered; the
    // read-back has to bring them in as well. The torn record and the sync record merge into one
    // entry, which makes four and not five.
    m_controller->readEntries(entries);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].getText(), "old");
    EXPECT_EQ(entries[1].getText(), "run one");
    EXPECT_EQ(entries[2].getText().substr(entries[2].getText().size() - 13), "+-*lOgSyNc*-+");
    EXPECT_EQ(entries[3].getText(), "run two");
    // The controller's own lookup of thread names is used here, not the numeric one of decode().
    // It has no name for the thread that runs the test.
    EXPECT_EQ(entries[3].getThreadName(), "???");

    // The log is open again and goes on where it was.
    log("run two, later");
    m_controller->drain();
    EXPECT_EQ(decode(logFile()).back().getText(), "run two, later");
}

TEST_F(LogFixture, AssertionRecordIsOnDiskAtOnce)
{
    start();
    m_controller->logAssertion(4242, "?", 0);
    // There is no drain() before this read. The assertion pushes out the buffered sync record too,
    // ahead of itself, so the order in the file stays that of logging.
    const auto entries = decode(logFile());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].getText(), "Assertion failed! (?:0)");
    EXPECT_EQ(entries[1].getLevel(), TCSI::eFatalError);
    EXPECT_EQ(entries[1].getChannel(), TCSI::eDefault);
    EXPECT_EQ(entries[1].getThreadName(), "4242");
}

TEST_F(LogFixture, DumpCopiesBothFilesRawInBlocksOf512Bytes)
{
    // 1500 bytes are two full blocks of 512 and a last one of 476, so a partial block is covered.
    // The buffered sync record must appear in the dump although nothing drained it.
    const std::string old(1500, 'b');
    folder.write("AppData/logData.bak", old);
    start();
    std::string copy;
    {
        SERI::CBinaryBufferWriter sink(&copy);
        m_controller->dump(sink);
    }
    const std::string sync = syncRecord(controllerThread());
    // Each block is a raw write: the bytes arrive unchanged, oldest file first.
    EXPECT_TRUE(copy == old + sync) << copy.size();
}

TEST_F(LogFixture, LogWriterFlushHandsOverWhatWasWrittenSoFar)
{
    start();
    {
        RcPtr<BTI::ITypedWriter> writer(new TCS::CLogWriter(m_controller.get()));
        writer->write(std::string("one"));
        writer->flush();
        OXF::waitAllIdle();
        m_controller->drain();
        // A log writer used directly adds no header or tags: a string is its 2 length bytes and
        // its characters, 5 bytes for "one". The second string is handed over without a flush,
        // when the pointer releases the writer at the end of the block.
        EXPECT_EQ(logFile().size(), 27u + 5u);
        writer->write(std::string("two"));
    }
    OXF::waitAllIdle();
    m_controller->drain();
    EXPECT_EQ(logFile().size(), 27u + 10u);
}

TEST_F(LogFixture, DecodingToolPrintsTheLogForPeople)
{
    // The tool is built beside the test programs.
    const char* buildDir = std::getenv("T52_BUILD_DIR");
    std::string folderOfTests = buildDir != nullptr ? buildDir : "";
    if (folderOfTests.empty())
    {
        // Without the environment variable the tool is looked for next to the running test
        // program. readlink() does not terminate its result, so the string is built from the
        // returned length.
        char self[4096] = {};
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        folderOfTests =
            length > 0 ? WinPath::folderPart(std::string(self, static_cast<std::size_t>(length)))
                       : "./";
    }
    const std::string tool = folderOfTests + "/t52logdecode";
    if (::access(tool.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no " << tool;
    start();
    log("hello");
    // The assertion forces the buffer to disk, which brings the sync record and "hello" into the
    // file the tool reads. With log() alone the file could still be empty.
    m_controller->logAssertion(7, "?", 0);
    std::string out;
    if (FILE* pipe = ::popen((tool + " " + folder.data() + "/logData.log").c_str(), "r"))
    {
        char buffer[512];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0);
    }
    const std::string thread = std::to_string(controllerThread());
    // "hello" was logged from the test's own thread, the sync record by the controller's, and the
    // assertion carries the 7 passed in, so the three lines show three different ids.
    const std::string self = std::to_string(OMThread::getCurrentOsId());
    EXPECT_EQ(out, "Info Processing TCS/" + thread + ">+-*lOgSyNc*-+\n" + "Warning Default TCS/" +
                       self + ">hello\n" + "FatalError Default TCS/7>Assertion failed! (?:0)\n");
}

TEST(TraceLogDeathTest, FlushingARecordWriterIsABrokenInvariant)
{
    // In this style the child process starts the test program anew and runs just this test,
    // instead of carrying on from a fork. Other tests in the program use threads, with which a
    // plain fork does not go well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::string bytes;
            TCSI::CTraceWriter record(kTcsZone, 1, 3, 1, memorySink(bytes));
            record.flush();
        },
        "never flushed");
}

} // namespace TraceLogTest
