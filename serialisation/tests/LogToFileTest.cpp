// The log-to-file output: the text of a writer's line, the controller's pending lines written per
// file name with CR LF, the pending limit, refused paths, the enable flag, the two messages, and
// the trace-control manager whose thread the output runs on.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinFiles.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/TCS/CLogController.h"
#include "serialisation/TCS/CLogDecoder.h"
#include "serialisation/TCS/CLogToFileController.h"
#include "serialisation/TCS/CLogToFileWriter.h"
#include "serialisation/TCS/CMsgTCSEnableLogToFile.h"
#include "serialisation/TCS/CMsgTCSWriteLogToFile.h"
#include "serialisation/TCS/CTraceControlMGR.h"
#include "serialisation/TCS/CTraceZoneControl.h"
#include "serialisation/TCS/TCSRegistration.h"
#include "serialisation/TCSI/CNullWriter.h"
#include "serialisation/TCSI/CTraceWriter.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/ITraceController.h"
#include "serialisation/TCSI/getLogToFileWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LogToFileTest
{

std::string lineOf(const std::function<void(BTI::ITypedWriter&)>& write, int filled = 0)
{
    TCS::CLogToFileWriter writer("any", nullptr);
    if (filled > 0)
        writer.write(std::string(static_cast<std::size_t>(filled), '.'));
    write(writer);
    return std::string(writer.getText()).substr(static_cast<std::size_t>(filled));
}

TEST(LogToFileWriter, ValuesBecomeTextWithoutSeparators)
{
    const struct
    {
        std::function<void(BTI::ITypedWriter&)> write;
        std::string text;
    } cases[] = {
        {[](BTI::ITypedWriter& w) { w.write("abc").write(static_cast<int32_t>(12)).write(1.5f); },
         "abc121.50"},
        {[](BTI::ITypedWriter& w) { w.write(std::string(600, 'x').c_str()); }, "Buffer full!"},
        {[](BTI::ITypedWriter& w) { w.write(std::string(600, 'x')); }, ""},
        {[](BTI::ITypedWriter& w) { w.write(static_cast<uint32_t>(4294967295u)); }, "-1"},
        {[](BTI::ITypedWriter& w) { w.write(true).write(false); }, "10"},
        {[](BTI::ITypedWriter& w) { w.write(2.5); }, "2.500000"},
        {[](BTI::ITypedWriter& w) { w.write('x').write(static_cast<unsigned char>('y')); }, "xy"},
        {[](BTI::ITypedWriter& w) {
             w.write(static_cast<uint16_t>(65535)).write(static_cast<int16_t>(-3));
         },
         "65535-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineOf(c.write), c.text);
}

TEST(LogToFileWriter, AValueIsAppendedOnlyWhileItStaysBelow512Bytes)
{
    const auto intMin = [](BTI::ITypedWriter& w) { w.write(static_cast<int32_t>(INT_MIN)); };
    const auto shortOne = [](BTI::ITypedWriter& w) { w.write(static_cast<int16_t>(1)); };
    const auto longText = [](BTI::ITypedWriter& w) { w.write(std::string(700, 'x').c_str()); };
    const auto eleven = [](BTI::ITypedWriter& w) { w.write(std::string("12345678901")); };
    // 11 characters: more than a number's room of 10, and never past the buffer.
    EXPECT_EQ(lineOf(intMin, 500), "-2147483648");
    EXPECT_EQ(lineOf(intMin, 501), "");
    EXPECT_EQ(lineOf(shortOne, 501), "1");
    EXPECT_EQ(lineOf(shortOne, 502), "");
    EXPECT_EQ(lineOf(longText, 498), "Buffer full!");
    EXPECT_EQ(lineOf(longText, 499), "");
    EXPECT_EQ(lineOf(eleven, 500), "12345678901");
    EXPECT_EQ(lineOf(eleven, 501), "");
    EXPECT_EQ(lineOf([](BTI::ITypedWriter& w) { w.write(1e300); }, 100).size(), 308u);
    EXPECT_EQ(lineOf([](BTI::ITypedWriter& w) { w.write(1e300); }, 300), "");
}

TEST(LogToFileWriter, WithoutATraceControllerNothingIsLogged)
{
    RcPtr<BTI::ITypedWriter> writer;
    TCSI::getLogToFileWriter(writer, "file.txt");
    ASSERT_FALSE(writer.isNull());
    EXPECT_NE(dynamic_cast<TCSI::CNullWriter*>(writer.get()), nullptr);
    EXPECT_FALSE(TCSI::isLogToFileEnabled());
    EXPECT_EQ(TCS::CTraceControlMGR::getTraceController(), nullptr);
}

class CProducer : public THMI::IThreadOwner
{
public:
    const char* getName() const override { return "LogProducer"; }
    unsigned getPriority() const override { return 20; }
};

// The log-to-file controller on the trace-control manager's thread, a producer thread for the
// messages, messaging started, and a fresh data folder as the current folder.
class LogToFileFixture : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        TCS::registerMessageCreators();
        THM::CThreadMGR::createInstance();
        TCS::CTraceControlMGR::createInstance();
        THM::CThreadMGR::getInstance()->registerThreadOwner(&m_producer);
        m_tcs = std::make_unique<MSGITest::CThreadRunner>(
            TCS::CTraceControlMGR::getInstance()->getThread());
        m_tcs->run([this] {
            m_controller =
                std::make_unique<TCS::CLogToFileController>(OMThread::getCurrentThread());
            EXPECT_TRUE(m_controller->startBehavior());
        });
        m_producerRunner = std::make_unique<MSGITest::CThreadRunner>(m_producer.getThread());
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        m_tcs->run([this] { m_controller.reset(); });
        m_tcs.reset();
        m_producerRunner.reset();
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(&m_producer);
        TCS::CTraceControlMGR::deleteInstance();
        THM::CThreadMGR::deleteInstance();
        FSAI::IAbstractFactory::deleteInstance();
        MSGITest::CMessagingFixture::TearDown();
    }

    void line(const char* fileName, const std::string& text)
    {
        TCS::CLogToFileWriter(fileName, m_controller.get()).write(text);
    }

    void writeToFile(const std::string& prefix, const std::string& name)
    {
        OXF::waitAllIdle();
        m_producerRunner->run(
            [&] { TCS::CMsgTCSWriteLogToFile::CMsgTCSWriteLogToFileSender().send(prefix, name); });
        OXF::waitAllIdle();
    }

    std::size_t pending()
    {
        OXF::waitAllIdle();
        return m_controller->getPendingCount();
    }

    WinTestFolder folder;
    CProducer m_producer;
    std::unique_ptr<MSGITest::CThreadRunner> m_tcs;
    std::unique_ptr<MSGITest::CThreadRunner> m_producerRunner;
    std::unique_ptr<TCS::CLogToFileController> m_controller;
};

TEST_F(LogToFileFixture, PendingLinesGoToPrefixPlusNameEachEndedByCrLf)
{
    line("A", "a1");
    line("B", "b1");
    TCS::CLogToFileWriter("A", m_controller.get())
        .write("abc")
        .write(static_cast<int32_t>(12))
        .write(1.5f);
    EXPECT_EQ(pending(), 3u);

    writeToFile("P", "");
    EXPECT_EQ(folder.read("AppData/PA"), "a1\r\nabc121.50\r\n");
    EXPECT_EQ(folder.read("AppData/PB"), "b1\r\n");
    EXPECT_EQ(pending(), 0u);

    // A second write makes the file afresh.
    line("A", "again");
    writeToFile("P", "A");
    EXPECT_EQ(folder.read("AppData/PA"), "again\r\n");
}

TEST_F(LogToFileFixture, OnlyTheNamedFileIsWrittenAndANameWithoutLinesGivesAnEmptyFile)
{
    line("A", "a1");
    line("a", "lower case is another name");
    writeToFile("log_", "A");
    EXPECT_EQ(folder.read("AppData/log_A"), "a1\r\n");
    EXPECT_EQ(pending(), 1u);

    writeToFile("log_", "none.txt");
    EXPECT_TRUE(folder.has("AppData/log_none.txt"));
    EXPECT_EQ(folder.read("AppData/log_none.txt"), "");
}

TEST_F(LogToFileFixture, TheOldestLinesAreDroppedBeyond2000)
{
    for (int i = 0; i <= 2000; ++i)
    {
        line("N", std::to_string(i));
        if (i % 50 == 0)
            OXF::waitAllIdle(); // the controller's queue holds 100 events
    }
    EXPECT_EQ(pending(), 2000u);
    writeToFile("", "N");
    const std::string text = folder.read("AppData/N");
    EXPECT_EQ(text.substr(0, 3), "1\r\n");
    EXPECT_EQ(text.substr(text.size() - 6), "2000\r\n");
}

TEST_F(LogToFileFixture, PathsThatLeaveTheDataFolderAreRefusedAndTheLinesWait)
{
    line("x.txt", "secret");
    line("..\\escape.txt", "secret");
    for (const std::string& prefix : std::vector<std::string>{"..\\", "../", "/tmp/", "C:\\",
                                                              "sub\\..\\..\\", folder.root + "/"})
    {
        writeToFile(prefix, "x.txt");
        EXPECT_EQ(pending(), 2u) << prefix;
        // Reported on the controller's thread, naming the refused path.
        m_tcs->run([&] {
            EXPECT_EQ(WinFiles::lastError(),
                      "refused '" + prefix + "x.txt': it would leave its folder");
        });
    }
    writeToFile("", "");
    EXPECT_EQ(pending(), 1u);
    EXPECT_FALSE(folder.has("x.txt"));
    EXPECT_FALSE(folder.has("escape.txt"));
    EXPECT_EQ(folder.read("AppData/x.txt"), "secret\r\n");
}

TEST_F(LogToFileFixture, EnableMessageSwitchesTheFlagWithoutGatingLines)
{
    EXPECT_FALSE(m_controller->isEnabled());
    m_producerRunner->run(
        [] { TCS::CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileSender().send(true); });
    OXF::waitAllIdle();
    EXPECT_TRUE(m_controller->isEnabled());
    m_producerRunner->run(
        [] { TCS::CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileSender().send(false); });
    line("A", "queued while disabled");
    writeToFile("", "A");
    EXPECT_FALSE(m_controller->isEnabled());
    EXPECT_EQ(folder.read("AppData/A"), "queued while disabled\r\n");
}

TEST_F(LogToFileFixture, MessagesAreMadeByNameAndNameTheirAttributes)
{
    std::unique_ptr<MSGI::IMessage> made(
        MSGI::IMsgFactory::getInstance().createMessage("CMsgTCSWriteLogToFile"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getName(), "CMsgTCSWriteLogToFile");
    made.reset(MSGI::IMsgFactory::getInstance().createMessage("CMsgTCSEnableLogToFile"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isPooled());

    TCS::CMsgTCSWriteLogToFile write("pre_", "name");
    TCS::CMsgTCSEnableLogToFile enable(true);
    for (SERI::IComplexType* message :
         {static_cast<SERI::IComplexType*>(&write), static_cast<SERI::IComplexType*>(&enable)})
    {
        std::string xml;
        {
            SERI::CStringBufferWriter writer(&xml);
            SERI::CObj2XMLStreamer streamer(&writer, nullptr);
            streamer.stream(*message);
            streamer.flush();
        }
        if (message == &write)
        {
            EXPECT_NE(xml.find("<FilePrefix>\"pre_\"</FilePrefix>"), std::string::npos) << xml;
            EXPECT_NE(xml.find("<FileName>\"name\"</FileName>"), std::string::npos) << xml;
        }
        else
            EXPECT_NE(xml.find("<Enable>"), std::string::npos) << xml;
    }
}

TEST_F(LogToFileFixture, TraceControlManagerOwnsTheThreadNamedTCS)
{
    TCS::CTraceControlMGR* manager = TCS::CTraceControlMGR::getInstance();
    ASSERT_NE(manager, nullptr);
    std::string name;
    EXPECT_EQ(THM::CThreadMGR::getInstance()->getThreadName(name, manager->getThread()->getOsId()),
              "TCS");
    EXPECT_EQ(manager->getPriority(), 30u);
    EXPECT_EQ(manager->getStackSize(), 0u);
    EXPECT_FALSE(manager->wantsWinThread());
    // Without a serial-protocol manager the controller runs without a monitor link, and is the
    // process's trace controller.
    ASSERT_NE(TCS::CTraceControlMGR::getTraceController(), nullptr);
    EXPECT_EQ(TCSI::ITraceController::getInstance(), TCS::CTraceControlMGR::getTraceController());
}

TEST_F(LogToFileFixture, TheManagerGoesWhileItsThreadStillWritesAFloodOfBinaryLogRecords)
{
    // A queue of records of a batch each: every one is a write, a close and a reopen of the
    // binary log on the controller's thread, which is still at them when the manager goes.
    const uint32_t zone = TCSI::CTraceZone::hashName("TCS");
    const std::string padding(TCS::CLogController::kBatchSize, '.');
    TCSI::ITraceController* controller = TCSI::ITraceController::getInstance();
    ASSERT_NE(controller, nullptr);
    constexpr int kRecords = 64;
    for (int i = 0; i < kRecords; ++i)
    {
        RcPtr<BTI::ITypedWriter> log;
        controller->getLogWriter(log);
        TCSI::CTraceWriter record(zone, TCSI::eWarning, TCSI::eDefault, log);
        record.write("record " + std::to_string(i) + padding);
    }
    TCS::CTraceControlMGR::deleteInstance();
    EXPECT_EQ(TCSI::ITraceController::getInstance(), nullptr);

    // Every record queued before the end is on disk, whole and in order.
    TCS::CTraceZoneControl zones;
    const TCS::CLogDecoder decoder(
        [&zones](std::string& out, uint32_t id) { zones.getZoneName(out, id); },
        [](std::string& out, uint32_t id) { out = std::to_string(id); });
    std::vector<TCS::CLogEntry> entries;
    for (const char* name : {"AppData/logData.bak", "AppData/logData.log"})
    {
        const std::string bytes = folder.has(name) ? folder.read(name) : std::string();
        decoder.decode(bytes.data(), static_cast<int>(bytes.size()), entries);
    }
    int next = 0;
    for (const TCS::CLogEntry& entry : entries)
    {
        const std::string text = entry.getText();
        if (text.rfind("record ", 0) == 0)
        {
            EXPECT_EQ(text, "record " + std::to_string(next++) + padding);
        }
    }
    EXPECT_EQ(next, kRecords);
}

TEST(TraceControlMGR, DeleteWithoutAManagerDoesNothing)
{
    TCS::CTraceControlMGR::deleteInstance();
    TCS::CTraceControlMGR::deleteInstance();
    EXPECT_EQ(TCS::CTraceControlMGR::getInstance(), nullptr);
    EXPECT_EQ(TCS::CTraceControlMGR::getTraceController(), nullptr);
}

TEST(TraceControlMGRDeathTest, SecondCreationIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            OSSWin32::COSServiceMGR::installDefault();
            ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
            // The first manager's binary log goes to a folder of the dying process's own.
            WinTestFolder dying;
            FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
            THM::CThreadMGR::createInstance();
            TCS::CTraceControlMGR::createInstance();
            TCS::CTraceControlMGR::createInstance();
        },
        "second trace-control manager");
}

} // namespace LogToFileTest
