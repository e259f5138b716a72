// Correction tables loaded by name through the persistence manager and interpolated: the
// worked example, extrapolation along the end pairs, tables that are not stored, and stored
// tables that cannot be interpolated, which are refused when they are read.
#include "io/PDU/CCorrectionTable.h"
#include "io/PDU/CCorrectionTableHolder.h"
#include "io/PDU/PDUTraceZone.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Pairs = std::vector<std::pair<double, double>>;

// The import file of a stored table: its pairs as the collection "VALUE_TABLE".
std::string tableXml(const std::string& name, const Pairs& pairs,
                     const std::string& elementType = "KeyValuePair")
{
    // SIZE is taken from the pairs, so the file is consistent in itself even for no pair, and a
    // refusal is due to the content.
    std::string xml = "<OBJECT>\n<" + name + " ID=\"1 \" VERSION=\"0 \">\n<VALUE_TABLE SIZE=\"" +
                      std::to_string(pairs.size()) + " \">\n";
    for (const auto& [setPoint, setting] : pairs)
    {
        char row[160];
        // Seventeen significant digits bring a double back unchanged. With the type names used
        // here and two numbers of the longest form a row needs about 145 characters; snprintf
        // would cut anything beyond the buffer.
        std::snprintf(row, sizeof row,
                      "<Element TYPE=\"%s\"><SOLL_WERT>%.17g </SOLL_WERT><EINSTELL_WERT>%.17g "
                      "</EINSTELL_WERT></Element>\n",
                      elementType.c_str(), setPoint, setting);
        xml += row;
    }
    return xml + "</VALUE_TABLE>\n</" + name + ">\n</OBJECT>\n";
}

// The persistence manager on its "PLA" thread over a fresh data folder whose catalog knows the
// tables of the thread-tension strategies.
class CorrectionTableTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    void SetUp() override
    {
        // The fixture runs other threads, so a death test starts the program afresh instead of
        // continuing from a fork of it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        TStoreFolder::SetUp();
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        // Written before the manager is created. SWC_TTA_0_AngleSector is listed although no test
        // stores it, and SWC_TTA_7_AngleSector is left out, which gives two different ways of not
        // being found.
        plastore::writeCatalog({{40, "SWC_TTADirectionFactor", "Tables.oba", {1}},
                                {41, "SWC_TTARegPractFactor", "Tables.oba", {1}},
                                {42, "SWC_TTARegPractical", "Tables.oba", {1}},
                                {43, "SWC_TTA_0_AngleSector", "Tables.oba", {1}},
                                {44, "SWC_TTA_1_AngleSector", "Tables.oba", {1}}});
        pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        // The manager is created, started and later destroyed on its own thread.
        pla->run([this] {
            manager = std::make_unique<PLA::CPersistenceMGR>();
            manager->setThread(pla->get());
            manager->doCreateSubSystem();
            PLAI::IPersistenceMGR::setInstance(manager.get());
        });
    }

    void TearDown() override
    {
        // Lets outstanding work finish before the manager is taken away.
        OXF::waitAllIdle();
        pla->run([this] {
            // No thread manager gave the thread, so none takes it back.
            manager->setThread(nullptr);
            manager.reset();
        });
        pla.reset();
        TStoreFolder::TearDown();
    }

    std::unique_ptr<MSGITest::CTestThread> pla;
    std::unique_ptr<PLA::CPersistenceMGR> manager;
};

TEST_F(CorrectionTableTest, WorkedExampleIsInterpolatedBetweenNeighbouringPairs)
{
    // Inside the table the neighbouring pairs count: 6 lies between 4 and 8, so 14 + 2 x 4 = 22.
    // Outside it the end pair's slope goes on: -1 gives 10 - 2 = 8 and 10 gives 30 + 2 x 4 = 38.
    // The equal settings at 2 and 4 make a flat piece, so 3 gives 14.
    put("V/SWC_TTADirectionFactor1.xml",
        tableXml("SWC_TTADirectionFactor", {{0, 10}, {2, 14}, {4, 14}, {8, 30}}));
    PDU::CCorrectionTableHolder holder("SWC_TTADirectionFactor", 1);
    ASSERT_TRUE(holder.isLoaded());
    const Pairs expected = {{-1, 8}, {0, 10}, {1, 12},  {2, 14}, {3, 14},
                            {6, 22}, {8, 30}, {10, 38}, {-4, 2}, {7.9, 29.6}};
    for (const auto& [value, answer] : expected)
        EXPECT_DOUBLE_EQ(holder.interpolate(value), answer) << value;
    // The last pair's own set point gives its setting exactly.
    EXPECT_EQ(holder.interpolate(8.0), 30.0);

    put("V/SWC_TTARegPractFactor1.xml",
        tableXml("SWC_TTARegPractFactor", {{1, 5}, {3, 9}, {5, 10}}));
    PDU::CCorrectionTableHolder below("SWC_TTARegPractFactor", 1);
    // Below the first set point the slope of the first pair, 2, is continued: 5 - 0.5 x 2 = 4.
    EXPECT_DOUBLE_EQ(below.interpolate(0.5), 4.0);

    // Two pairs: one line everywhere.
    put("V/SWC_TTARegPractical1.xml", tableXml("SWC_TTARegPractical", {{10, 0}, {20, -5}}));
    // The slope is -0.5, so 0 gives 5 and 30 gives -10.
    PDU::CCorrectionTableHolder two("SWC_TTARegPractical", 1);
    for (const auto& [value, answer] : Pairs{{0, 5}, {15, -2.5}, {30, -10}})
        EXPECT_DOUBLE_EQ(two.interpolate(value), answer) << value;
}

TEST_F(CorrectionTableTest, ImportedTableIsStoredAndLoadsAgainFromTheArchive)
{
    put("V/SWC_TTA_1_AngleSector1.xml", tableXml("SWC_TTA_1_AngleSector", {{0, 1}, {90, 4}}));
    {
        // The inner scope ends the first holder, so the second one has to load the table by
        // itself.
        PDU::CCorrectionTableHolder first("SWC_TTA_1_AngleSector", 1);
        EXPECT_DOUBLE_EQ(first.interpolate(45), 2.5);
    }
    // Importing removes the file, so the next load can only come from the archive.
    EXPECT_FALSE(has("V/SWC_TTA_1_AngleSector1.xml"));
    PDU::CCorrectionTableHolder again("SWC_TTA_1_AngleSector", 1);
    ASSERT_TRUE(again.isLoaded());
    EXPECT_DOUBLE_EQ(again.interpolate(45), 2.5);
}

TEST_F(CorrectionTableTest, TableThatIsNotStoredAnswersZero)
{
    // Three ways to have no table: catalogued but not stored, a class the catalog does not know,
    // and a holder that was never given a name. Each answers exactly 0.0 for any value asked here.
    PDU::CCorrectionTableHolder missing("SWC_TTA_0_AngleSector", 1);
    PDU::CCorrectionTableHolder unknownClass("SWC_TTA_7_AngleSector", 1);
    PDU::CCorrectionTableHolder none;
    for (double value : {-10.0, 0.0, 2.0, 1e9})
    {
        EXPECT_EQ(missing.interpolate(value), 0.0);
        EXPECT_EQ(unknownClass.interpolate(value), 0.0);
        EXPECT_EQ(none.interpolate(value), 0.0);
    }
    EXPECT_FALSE(missing.isLoaded());
}

TEST_F(CorrectionTableTest, TableThatCannotBeInterpolatedIsRefusedWhenRead)
{
    struct SCase
    {
        const char* what;
        std::string xml;
        // A pair the object factory does not know fails the stream before the table's check.
        bool checkedByTheTable;
    };
    const std::string name = "SWC_TTARegPractical";
    // Interpolation needs two pairs with rising set points; equal ones would make the divisor
    // zero. Each case breaks one condition, and the last one fails earlier, while the element is
    // being created.
    const std::vector<SCase> cases = {
        {"no pair", tableXml(name, {}), true},
        {"one pair", tableXml(name, {{1, 5}}), true},
        {"equal set points", tableXml(name, {{1, 5}, {2, 6}, {2, 8}, {3, 9}}), true},
        {"descending set points", tableXml(name, {{3, 5}, {1, 6}}), true},
        {"a pair of another class", tableXml(name, {{1, 5}, {2, 6}}, "CStepTableRow"), false},
    };
    for (const SCase& bad : cases)
    {
        // Each case replaces the file that the refused case before it left behind.
        put("V/SWC_TTARegPractical1.xml", bad.xml);
        // The count is shared by the whole program, so only its growth is compared.
        const uint32_t errorsBefore = PDU::getTableErrorCount();
        PDU::CCorrectionTableHolder holder(name, 1);
        EXPECT_FALSE(holder.isLoaded()) << bad.what;
        EXPECT_EQ(holder.interpolate(2.0), 0.0) << bad.what;
        // The refused file stays for someone to mend.
        EXPECT_TRUE(has("V/SWC_TTARegPractical1.xml")) << bad.what;
        // One error for each table refused by its own check, none when the stream had already
        // failed.
        EXPECT_EQ(PDU::getTableErrorCount(), errorsBefore + (bad.checkedByTheTable ? 1 : 0))
            << bad.what;
    }
}

TEST_F(CorrectionTableTest, ObjectIdZeroIsABrokenInvariant)
{
    // The pattern expects the source file and the broken condition in the message and leaves the
    // line number open.
    EXPECT_DEATH(PDU::CCorrectionTableHolder("SWC_TTARegPractical", 0),
                 "CCorrectionTableHolder\\.cpp:[0-9]+\\) objectId != 0");
    EXPECT_DEATH(PDU::CCorrectionTable("SWC_TTARegPractical", 0),
                 "CCorrectionTable\\.cpp:[0-9]+\\) objectId != 0");
}

TEST(CorrectionTableSearchTest, FindsTheLastPairAtOrBelowTheValue)
{
    // Filled by hand, so the search is checked without a persistence manager.
    PDU::CCorrectionTable table("T");
    for (double setPoint : {0.0, 10.0, 20.0, 30.0})
        table.addPair(setPoint, 0.0);
    // A value equal to a set point belongs to that pair, so 10 gives 1. Values past the end give
    // the last index, 3, and values before the first pair give -1.
    for (const auto& [value, index] :
         std::vector<std::pair<double, int>>{{15, 1}, {10, 1}, {35, 3}, {-5, -1}, {5, 0}})
        EXPECT_EQ(table.findIndex(value), index) << value;
    // The first set point is above zero here: 5 is positive and still lies before the first pair.
    PDU::CCorrectionTable higher("T");
    for (double setPoint : {10.0, 20.0, 30.0})
        higher.addPair(setPoint, 0.0);
    EXPECT_EQ(higher.findIndex(5), -1);
    // Adding pairs by hand does not make a table count as loaded.
    EXPECT_FALSE(higher.isLoaded());
}

} // namespace
