// The sewing controller's configuration: its defaults, what a store that lacks keys leaves,
// that writing what was read gives the same bytes, and that the machine's own stored object is
// well formed and holds every key.
#include "cmake/TestSourceRoot.h"
#include "sewing_control/SWC/ASwcObject.h"
#include "sewing_control/SWC/CSwcConfiguration.h"

#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using SWC::CSwcConfiguration;

// Writes configurations to XML text in memory, reads such text back into other instances and
// compares values, key order and bytes. The static helpers of the first fixture produce, parse,
// list and alter that text, so most cases are a chain of write, edit, read and write again. The
// same reading path is then used on the machine's own file, first straight from the source tree
// and later through the persistence manager running on its own thread. A last case covers the
// deletion of a list of owned objects.
class SWCConfigurationTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test, so this runs again before each test
    // body.
    SWCConfigurationTest() { OSSWin32::COSServiceMGR::installDefault(); }

    static std::string write(CSwcConfiguration& configuration)
    {
        std::string text;
        {
            // The inner block destroys the output and its writer before the text is returned, so
            // nothing they do on destruction can come too late for the result.
            SERI::CTextFileOutput out(
                RcPtr<BTI::ITypedWriter>(new SERI::CStringBufferWriter(&text)),
                SERI::CTextFileOutput::eXml);
            out.writeComplexType(configuration);
            out.flush();
            EXPECT_TRUE(out.isOk());
        }
        return text;
    }

    static bool read(const std::string& text, CSwcConfiguration& configuration)
    {
        // The reader gets a pointer and a length into the caller's string, which outlives the
        // reader because it is a local of this function.
        SERI::CTextFileInput in(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                    text.data(), static_cast<int>(text.size()))),
                                SERI::CTextFileOutput::eXml);
        in.readComplexType(configuration);
        return in.isOk() || in.getState() == SERI::IStreamer::eOk;
    }

    // The element names inside the object, in order.
    static std::vector<std::string> keysOf(const std::string& text)
    {
        std::vector<std::string> keys;
        // A key is a line that starts with exactly two blanks and "<", so the unindented root
        // lines don't match. For "\n  <TestPin1>" found at 10 the name starts at 14 and ">" stands
        // at 22, which gives 8 characters.
        for (std::size_t at = text.find("\n  <"); at != std::string::npos;
             at = text.find("\n  <", at + 1))
        {
            const std::size_t name = at + 4;
            keys.push_back(text.substr(name, text.find('>', name) - name));
        }
        return keys;
    }

    // Replaces the first occurrence only. If the searched text is absent the test is marked as
    // failed but goes on with the text unchanged; ASSERT_NE can't be used in a function that
    // returns a value.
    static std::string replaced(std::string text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }

    // Wraps the key lines in the envelope of a stored object. The body has to bring its own
    // two-blank indent and CR LF line ends.
    static std::string object(const std::string& body)
    {
        return "<OBJECT>\r\n<SWC::CSwcConfiguration ID=\"1 \"  VERSION=\"0 \">\r\n" + body +
               "</SWC::CSwcConfiguration>\r\n</OBJECT>\r\n";
    }
};

TEST_F(SWCConfigurationTest, ConstructionSetsTheDefaultsAndObjectIdOne)
{
    CSwcConfiguration c;
    EXPECT_EQ(c.getObjectId(), 1);
    EXPECT_STREQ(c.getName(), "SWC::CSwcConfiguration");
    EXPECT_FLOAT_EQ(c.getDragAndDropRegularSize(), 10.0F);
    EXPECT_FALSE(c.getWantFadeAndBreak());
    EXPECT_EQ(c.getNotificationTimeOutSnapShotEnabled(), 333);
    EXPECT_EQ(c.getNotificationTimeOutSnapShotDisabled(), 100);
    EXPECT_EQ(c.getNeedleBarClutchSpeedRestriction(), 1200);
    EXPECT_EQ(c.getTriggerPointForAbsoluteCoordsProcessing(), "FFY_Enable");
    EXPECT_EQ(c.getTriggerPointForRelativeCoordsProcessing(), "NPX_Enable");
    EXPECT_EQ(c.getScalingDelayTime(), 100);
    EXPECT_EQ(c.getBackSteppingHistorySize(), 100);
    EXPECT_EQ(c.getTestPin1(), "");
    EXPECT_FLOAT_EQ(c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm9(), 0.0F);
    EXPECT_FLOAT_EQ(c.getBalanceXResolution(), 0.0F);
}

// 88 keys in the stored order; what is read writes back byte for byte.
TEST_F(SWCConfigurationTest, WhatIsReadWritesBackTheSameBytes)
{
    CSwcConfiguration first;
    const std::string written = write(first);
    const std::vector<std::string> keys = keysOf(written);
    // Has to stop the test on a mismatch, since the fixed indexes below would otherwise reach past
    // the end of the list.
    ASSERT_EQ(keys.size(), 88u);
    EXPECT_EQ(keys.front(), "DragAndDropRegularSize");
    EXPECT_EQ(keys[22], "TestPin1");
    EXPECT_EQ(keys[54], "StepStitchTTShifterOffsetSL0_3");
    EXPECT_EQ(keys.back(), "DecorativeStitchTTShifterOffsetSB9");

    std::string changed =
        replaced(written, "<TestPin2>\"\"</TestPin2>", "<TestPin2>\"doTestPin2\"</TestPin2>");
    // The blank after 100 belongs to the match, so the whole number is replaced and not the start
    // of a longer one such as 1000.
    changed = replaced(changed, "<BackSteppingHistorySize>100 ", "<BackSteppingHistorySize>250 ");
    CSwcConfiguration second;
    ASSERT_TRUE(read(changed, second));
    EXPECT_EQ(second.getTestPin2(), "doTestPin2");
    EXPECT_EQ(second.getBackSteppingHistorySize(), 250);
    EXPECT_TRUE(second.getMissingKeys().empty());
    const std::string again = write(second);
    CSwcConfiguration third;
    ASSERT_TRUE(read(again, third));
    EXPECT_EQ(write(third), again);
    // Compared with the edited text and not with the defaults: a read that ignored its input would
    // write 100 and an empty TestPin2 again and fail here.
    EXPECT_EQ(again, changed);
}

// Keys the store lacks keep their defaults; those without a default become 0 and are named in
// one error trace.
TEST_F(SWCConfigurationTest, AStoreWithOnlyTestPin1KeepsTheDefaultsAndReportsTheKeysWithout)
{
    // Must exist before the read, whose trace it is to catch.
    CMDITest::CTraceCapture traces;
    CSwcConfiguration c;
    ASSERT_TRUE(read(object("  <TestPin1>\"\"</TestPin1>\r\n"), c));
    EXPECT_EQ(c.getTestPin1(), "");
    EXPECT_EQ(c.getTestPin2(), "");
    EXPECT_EQ(c.getNotificationTimeOutSnapShotEnabled(), 333);
    EXPECT_EQ(c.getNotificationTimeOutSnapShotDisabled(), 100);
    EXPECT_EQ(c.getTriggerPointForRelativeCoordsProcessing(), "NPX_Enable");
    EXPECT_FALSE(c.getFitScaleXToResolution());
    EXPECT_FLOAT_EQ(c.getDefaultThreadTension(), 0.0F);
    // Of the 88 keys one is given and 45 are reported; the other 42 keep their defaults without
    // being named.
    ASSERT_EQ(c.getMissingKeys().size(), 45u);
    EXPECT_EQ(c.getMissingKeys().front(), "BalanceXResolution");
    EXPECT_EQ(c.getMissingKeys().back(), "DecorativeStitchTTShifterOffsetSB9");
    const std::string trace = traces.take("SWC::CSwcConfiguration");
    // With start position 0, rfind can match only at index 0, so this checks how the trace begins
    // and leaves the rest of the key list open.
    EXPECT_EQ(trace.rfind("2 SWC::CSwcConfiguration: the store lacks 45 keys without default, "
                          "taken as 0: BalanceXResolution BalanceYResolution ",
                          0),
              0u)
        << trace;
    EXPECT_EQ(trace.find('\n'), std::string::npos);

    // A key without default that the store gives is not reported, and a later load that
    // finds all of them reports nothing.
    CSwcConfiguration full;
    // Reads into the same object on purpose: the 45 names left by the first load have to be gone
    // after this one.
    ASSERT_TRUE(read(write(full), c));
    EXPECT_TRUE(c.getMissingKeys().empty());
    EXPECT_EQ(traces.take("SWC::CSwcConfiguration"), "");
}

TEST_F(SWCConfigurationTest, TheMachinesStoredObjectIsWellFormedAndHoldsEveryKey)
{
    const char* source = t52test::sourceRoot();
    const std::string file =
        std::string(source != nullptr ? source : ".") + "/data/V/SWC_CSwcConfiguration1.xml";
    // The result is 0 only if xmllint ran and accepted the file, so a machine without xmllint
    // fails here too. Its messages are discarded; the quotes keep a path with blanks in one piece.
    EXPECT_EQ(std::system(("xmllint --noout '" + file + "' 2>/dev/null").c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good()) << file;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string authored = buffer.str();

    CSwcConfiguration defaults;
    std::vector<std::string> lacking;
    for (const std::string& key : keysOf(write(defaults)))
    {
        // The brackets make the match exact, so a longer key that merely starts with the same name
        // doesn't count.
        if (authored.find("<" + key + ">") == std::string::npos)
            lacking.push_back(key);
    }
    // Comparing whole lists makes a failure print the names of the absent keys.
    EXPECT_EQ(lacking, std::vector<std::string>{});

    CSwcConfiguration machine;
    ASSERT_TRUE(read(authored, machine));
    EXPECT_EQ(machine.getMissingKeys(), std::vector<std::string>{});
    // Goes further than the search above: extra, repeated or reordered keys in the file fail as
    // well.
    EXPECT_EQ(keysOf(authored), keysOf(write(defaults)));
    EXPECT_FLOAT_EQ(machine.getBalanceXResolution(), 0.1F);
    EXPECT_EQ(machine.getTriggerPointForRelativeCoordsProcessing(), "NPX_Enable");
}

// The machine's catalog and stored object in a fresh data folder, with the real persistence
// manager on its thread.
class SWCStoredConfigurationTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    void SetUp() override
    {
        TStoreFolder::SetUp();
        namespace fs = std::filesystem;
        // The link leads to the running test binary, so the data is found whatever the working
        // directory is.
        const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "AppData";
        ASSERT_TRUE(fs::exists(data / "EmulatorKR7_V28.45.90_1.xml"))
            << "the build assembles " << data;
        // copy_file creates no directories, so the "V" folder must already exist in the fresh data
        // folder.
        for (const char* name : {"EmulatorKR7_V28.45.90_1.xml", "V/SWC_CSwcConfiguration1.xml"})
            fs::copy_file(data / name, fs::path(folder.data()) / name);
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        // The manager is created on the thread it is then bound to. The registered instance is a
        // plain pointer; ownership stays with the fixture.
        pla->run([this] {
            manager = std::make_unique<PLA::CPersistenceMGR>();
            manager->setThread(pla->get());
            manager->doCreateSubSystem();
            PLAI::IPersistenceMGR::setInstance(manager.get());
        });
    }

    void TearDown() override
    {
        // Tears down in reverse: pending work ends first, then the manager goes on its own thread,
        // then the thread, and the data folder last.
        OXF::waitAllIdle();
        // SetUp may have stopped before the manager was made.
        if (pla != nullptr)
            pla->run([this] {
                manager->setThread(nullptr);
                manager.reset();
            });
        pla.reset();
        TStoreFolder::TearDown();
    }

    // Declared before the manager, so that on plain member destruction the manager would still go
    // first.
    std::unique_ptr<MSGITest::CTestThread> pla;
    std::unique_ptr<PLA::CPersistenceMGR> manager;
};

// What the controller's configuration phase does: the persistence manager finds the stored
// object of the class and reads every key of it.
TEST_F(SWCStoredConfigurationTest, ThePersistenceManagerLoadsTheMachinesObject)
{
    CSwcConfiguration c;
    c.setObjectId(1);
    ASSERT_TRUE(PLAI::IPersistenceMGR::getInstance()->loadObject(&c));
    EXPECT_EQ(c.getMissingKeys(), std::vector<std::string>{});
    // The default here is false, so true can only come from the stored object; the 333 and
    // "FFY_Enable" below equal the defaults and wouldn't show that.
    EXPECT_TRUE(c.getWantFadeAndBreak());
    EXPECT_TRUE(c.getWantGetSnapShot());
    EXPECT_FLOAT_EQ(c.getBalanceYResolution(), 0.05F);
    EXPECT_FLOAT_EQ(c.getDefaultThreadTension(), 0.5F);
    EXPECT_EQ(c.getNotificationTimeOutSnapShotEnabled(), 333);
    EXPECT_EQ(c.getTriggerPointForAbsoluteCoordsProcessing(), "FFY_Enable");
}

// Records its id when destroyed, which makes the order of deletion visible. The log is held by
// reference and must outlive the object.
struct CCounted : SWC::ASwcObject
{
    explicit CCounted(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
    ~CCounted() override { m_log.push_back(m_id); }
    std::vector<int>& m_log;
    int m_id;
};

TEST(SWCObjects, DeleteSwcObjectsDeletesInListOrderAndEmptiesTheList)
{
    // A null list has to be accepted without effect.
    SWC::deleteSwcObjects(nullptr);
    std::vector<int> log;
    // The null entry in the middle must be passed over without ending the loop, so the log reads
    // 1, 2.
    std::vector<SWC::ASwcObject*> objects{new CCounted(log, 1), nullptr, new CCounted(log, 2)};
    SWC::deleteSwcObjects(&objects);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_TRUE(objects.empty());
}

} // namespace
