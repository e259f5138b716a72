// The trace log of the exceptions, service and setup windows: the snapshot from a fake trace
// controller as list items, and the log file "PC_CARD\log.txt" in a data folder of the test's
// own, compared byte for byte. A write that fails (no card folder, a full disk, in the host's
// file layer) leaves an earlier log as it was and reaches a recording handler of the real
// exception manager as a data error.
//
// The expected file is written out from the format: "*** Params Begin ***", one "<KEY>: <value>"
// line per published public parameter in key-table order (the table is sorted by name, so the
// lines are too), "*** Params End ***", then one line per entry of the level's 10-character
// prefix and zone "/" thread ">" message; every line ends in CR LF.
#include "UICUtilTestSupport.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/win/tests/WinFileFaults.h"
#include "serialisation/tests/EXMTestSupport.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tracelogtest
{

using UICUtil::CUITraceLog;

// A trace controller whose snapshot is the entries the test gives it.
class CSnapshotController : public EXMTest::CDrainCounter
{
public:
    void logSnapshot(std::vector<TCS::CLogEntry*>& entries) override
    {
        ++snapshots;
        for (const TCS::CLogEntry& entry : log)
            entries.push_back(new TCS::CLogEntry(entry));
    }

    std::vector<TCS::CLogEntry> log;
    int snapshots = 0;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class UICUtilTraceLogTest : public UICUtilTest::CUtilFixture
{
protected:
    void SetUp() override
    {
        UICUtilTest::CUtilFixture::SetUp();
        THM::CThreadMGR::createInstance();
        m_exm = new EXM::CExmMGR();
        SYMI::registerThreadOwner(m_exm);
        EXMI::IExmMGR::setInstance(m_exm);
        m_exm->doCreateSubSystem();
        m_exm->doResolveRelations();
        m_exm->doInitialize(SYMI::CStepTokenPtr());
        m_handlerThread = std::make_unique<MSGITest::CTestThread>("errorHandler", 1);
        m_handlerThread->run([this] {
            m_errors = std::make_unique<EXMTest::CRecordingHandler>(m_handlerThread->get());
            EXPECT_TRUE(m_errors->start());
            m_errors->setRegistered(true);
        });
        OXF::waitAllIdle();
        TCSI::ITraceController::setInstance(&controller);
        onWin([this] {
            log = new CUITraceLog();
            log->createThings();
        });
    }
    void TearDown() override
    {
        onWin([this] { log->terminate(); });
        TCSI::ITraceController::setInstance(nullptr);
        m_handlerThread->run([this] { m_errors.reset(); });
        // The handler's automaton ends through an event on the handler thread; the thread stops
        // only once it has taken it, or the automaton would never be deleted.
        OXF::waitAllIdle();
        m_handlerThread.reset();
        m_exm->doTerminate();
        OXF::waitAllIdle();
        delete m_exm;
        THM::CThreadMGR::deleteInstance();
        UICUtilTest::CUtilFixture::TearDown();
    }

    std::string logPath() const { return m_dataPath + "/PC_CARD/log.txt"; }
    void makeCard()
    {
        m_dataPath = data().data();
        std::filesystem::create_directories(m_dataPath + "/PC_CARD");
    }
    bool write()
    {
        bool written = false;
        onWin([&] { written = log->writeSnapshotToFile(); });
        return written;
    }
    std::vector<std::string> errors() { return m_errors->entries(); }
    static std::string line(int16_t id, const std::string& value)
    {
        return std::string(PARI::CParameterKeyTable::getNameById(id)) + ": " + value + "\r\n";
    }

    CSnapshotController controller;
    CUITraceLog* log = nullptr;

private:
    EXM::CExmMGR* m_exm = nullptr;
    std::unique_ptr<MSGITest::CTestThread> m_handlerThread;
    std::unique_ptr<EXMTest::CRecordingHandler> m_errors;
    std::string m_dataPath;
};

// Each type as the block writes it; a parameter never published and one without a value have
// no line; the entries follow with their prefixes, an unknown level as information.
TEST_F(UICUtilTraceLogTest, TheLogFileHoldsTheParameterBlockAndTheEntriesByteForByte)
{
    makeCard();
    const std::string longText(70, 'x');
    publish(UICIParamTest::makeParameter<std::string>(PARI::TAV_WELCOME_TEXT, longText));
    publish(UICIParamTest::makeParameter<float>(PARI::SEW_THREAD_TENSION, 2.5f));
    publish(UICIParamTest::makeParameter<bool>(PARI::TAV_SEWING_LIGHT_IS_ON, true));
    publish(UICIParamTest::makeParameter<int32_t>(PARI::TAV_DISPLAY_CONTRAST, -12));
    publish(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_BALANCE_X)));
    controller.log = {{"UICI", 1, "fatal one", "WinThread", 0},
                      {"SWC", 2, "an error", "SWC", 1},
                      {"MAC", 3, "a warning", "MAC", 0},
                      {"PLA", 4, "information", "PLA", 0},
                      {"TCS", 7, "odd level", "TCS", 0}};

    ASSERT_TRUE(write());

    std::vector<std::string> params = {
        line(PARI::TAV_WELCOME_TEXT, std::string(60, 'x')), line(PARI::SEW_THREAD_TENSION, "2.50"),
        line(PARI::TAV_SEWING_LIGHT_IS_ON, "true"), line(PARI::TAV_DISPLAY_CONTRAST, "-12")};
    std::sort(params.begin(), params.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    std::string expected = "*** Params Begin ***\r\n";
    for (const std::string& p : params)
        expected += p;
    expected += "*** Params End ***\r\n"
                "!!Fatal:  UICI/WinThread>fatal one\r\n"
                "!!Error:  SWC/SWC>an error\r\n"
                "!Warning: MAC/MAC>a warning\r\n"
                "Info:     PLA/PLA>information\r\n"
                "Info:     TCS/TCS>odd level\r\n";
    EXPECT_EQ(readFile(logPath()), expected);
    EXPECT_EQ(controller.snapshots, 1);
    EXPECT_TRUE(errors().empty());
}

// No snapshot held and no trace controller: the file still has the block; a held snapshot is
// written as it is, without a new one.
TEST_F(UICUtilTraceLogTest, AnEmptySnapshotStillGivesTheParameterBlock)
{
    makeCard();
    publish(UICIParamTest::makeParameter<int32_t>(PARI::TAV_DISPLAY_CONTRAST, 7));
    TCSI::ITraceController::setInstance(nullptr);
    ASSERT_TRUE(write());
    EXPECT_EQ(readFile(logPath()), "*** Params Begin ***\r\n" +
                                       line(PARI::TAV_DISPLAY_CONTRAST, "7") +
                                       "*** Params End ***\r\n");

    TCSI::ITraceController::setInstance(&controller);
    controller.log = {{"A", 2, "first", "T", 0}};
    onWin([this] { log->doSnapshot(); });
    controller.log = {{"B", 2, "second", "T", 0}};
    ASSERT_TRUE(write());
    EXPECT_NE(readFile(logPath()).find("!!Error:  A/T>first\r\n"), std::string::npos);
    EXPECT_EQ(controller.snapshots, 1);
}

// The list: entries numbered from 0, maximum and value one past the last (the empty row a list
// shows after the entries); errors selected, warnings highlighted, information neither.
TEST_F(UICUtilTraceLogTest, TheSnapshotIsAListOfEntriesFlaggedByLevel)
{
    controller.log = {
        {"Z", 1, "f", "T", 0}, {"Z", 2, "e", "T", 0}, {"Z", 3, "w", "T", 0}, {"Z", 4, "i", "T", 0}};
    onWin([this] {
        UICIParamTest::CCountingObserver observer;
        log->addObserver(&observer);
        EXPECT_EQ(log->getMaximum(), 0.0f);
        EXPECT_EQ(log->getItem(0.0f), nullptr);
        log->getDoSnapshotAction()->execute();
        EXPECT_EQ(observer.count, 1);
        log->removeObserver(&observer);

        EXPECT_EQ(log->getMinimum(), 0.0f);
        EXPECT_EQ(log->getMaximum(), 4.0f);
        EXPECT_EQ(log->getValue(), 4.0f);
        EXPECT_EQ(log->getItem(4.0f), nullptr);
        EXPECT_EQ(log->getItem(-1.0f), nullptr);
        const struct
        {
            float index;
            const char* text;
            bool selected;
            bool highlighted;
        } rows[] = {{0.0f, "Z/T>f", true, false},
                    {1.5f, "Z/T>e", true, false},
                    {2.0f, "Z/T>w", false, true},
                    {3.0f, "Z/T>i", false, false}};
        for (const auto& row : rows)
        {
            UIF::TUIFRef<UIF::CUIFPresentationModel> item(log->getItem(row.index));
            ASSERT_TRUE(item) << row.index;
            EXPECT_STREQ(item->getTextProvider()->getText(), row.text);
            EXPECT_EQ(item->isSelected(), row.selected) << row.text;
            EXPECT_EQ(item->isHighlighted(), row.highlighted) << row.text;
        }
    });
}

// Without a card folder nothing is written; on a full disk (refused writes, or a close that
// fails) the earlier log stays byte for byte. Each failure is one data error.
TEST_F(UICUtilTraceLogTest, AFailedWriteKeepsTheEarlierLogAndIsReported)
{
    controller.log = {{"UICI", 2, std::string(200, 'e'), "WinThread", 0}};
    EXPECT_FALSE(write());
    EXPECT_FALSE(std::filesystem::exists(logPath()));
    EXPECT_EQ(errors(), std::vector<std::string>{"generic 3 Write Trace Log failed"});

    makeCard();
    const std::string earlier = "an earlier log\r\n";
    std::ofstream(logPath(), std::ios::binary) << earlier;
    for (auto mode : {winfaults::CFullDisk::eRefuseWrite, winfaults::CFullDisk::eRefuseClose})
    {
        {
            winfaults::CFullDisk disk(mode, 16);
            EXPECT_FALSE(write());
        }
        EXPECT_EQ(readFile(logPath()), earlier) << mode;
    }
    EXPECT_EQ(errors().size(), 3u);
    const auto files = std::distance(
        std::filesystem::directory_iterator(std::filesystem::path(logPath()).parent_path()),
        std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1) << "a half-written file was left beside the log";
}

} // namespace tracelogtest
