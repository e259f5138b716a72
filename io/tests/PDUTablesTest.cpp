// The step and adjustment tables with the smart map beneath them: nearest look-ups both ways,
// a tie taking the larger key, the two ways of the adjustment table and a table shorter than
// its range; the tables as the configuration files carry them; the bobbin recognition message
// through the binary object format.
#include "io/IOPI/CMsgIOPBobbinRecognition.h"
#include "io/PDU/CAdjustmentTable.h"
#include "io/PDU/CSmartMap.h"
#include "io/PDU/CStepTable.h"
#include "io/PDU/PDURegistration.h"
#include "io/PDU/PDUTraceZone.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The function-local static runs the lambda at the first call only, so however many documents a
// test process reads, the creators are registered once.
void registerTablesOnce()
{
    static const bool registered = [] {
        PDU::registerTableCreators();
        return true;
    }();
    (void)registered;
}

// Fills the caller's object from an XML text. False means either that the opening OBJECT tag was
// not found or that the streamer met an error on the way, so a test of a refusal can rely on the
// result alone.
bool readXml(const std::string& xml, SERI::IComplexType& object)
{
    // The rows in the XML are named by a TYPE attribute, so their creators have to be registered
    // before the streamer meets the first Element.
    registerTablesOnce();
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    // Scanner and streamer share one reader: the scanner takes the opening OBJECT tag, and the
    // streamer goes on from there with the object's own element.
    if (!scanner.readObjectStart())
        return false;
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.readComplexType(object);
    return streamer.isOk();
}

// Gives the object as a whole document in the shape readXml takes. The OBJECT tags are added by
// hand because the streamer writes only what lies between them.
std::string writeXml(SERI::IComplexType& object)
{
    std::string xml = "<OBJECT>\r\n";
    {
        // The inner block ends the streamer first and then the writer, both before xml is used
        // again, so the closing tag is added after everything they write.
        SERI::CStringBufferWriter writer(&xml);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(object);
    }
    return xml + "</OBJECT>\r\n";
}

class PDUTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An instance that is already there is kept. There is no TearDown, so the one set here
        // stays for the tests that follow in the same process.
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }
};

TEST_F(PDUTablesTest, SmartMapFindsTheNearestKeyAndATieTakesTheLargerOne)
{
    // The keys go in as 30, 10, 20 to show that insertion order does not matter: the map stays
    // unsorted until a look-up among several entries needs the order.
    PDU::CSmartMap<uint32_t, float> map;
    EXPECT_EQ(map.find(5), nullptr);
    map.insert(30, 3.0f);
    EXPECT_EQ(map.find(0)->first, 30u) << "a single entry answers every key";
    map.insert(10, 1.0f);
    map.insert(20, 2.0f);
    EXPECT_FALSE(map.isSorted());
    // With keys 10, 20 and 30, key 14 is 4 away from 10 and 6 from 20, so 10 answers; 15 is 5 away
    // from both and goes to 20. Keys outside the range get the end entry. 4000000000 does not fit
    // in int32_t, so a distance taken as a signed 32-bit number would pick wrongly.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {0, 10}, {14, 10}, {15, 20}, {16, 20}, {20, 20}, {25, 30}, {4000000000u, 30}};
    for (const auto& [key, nearest] : cases)
        EXPECT_EQ(map.find(key)->first, nearest) << key;
    EXPECT_TRUE(map.isSorted());
}

// Hands each test a table that has been read but not initialised, so the test itself decides when
// the rows turn into indexes.
class PDUStepTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rows come as 2.0, 0.0, 1.0, out of order in both columns, so a look-up that trusted
        // the file's order would fail. A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(readXml("<OBJECT>\r\n<CStepTable ID=\"1 \" VERSION=\"0 \">\r\n"
                            "<Table SIZE=\"3 \">\r\n" +
                                row(2.0, 20) + row(0.0, 0) + row(1.0, 10) +
                                "</Table>\r\n</CStepTable>\r\n</OBJECT>\r\n",
                            table));
    }
    static std::string row(double mm, int32_t step)
    {
        return "<Element TYPE=\"CStepTableRow\"><Step>" + std::to_string(step) +
               " </Step><PositionMm>" + std::to_string(mm) + " </PositionMm></Element>\r\n";
    }
    PDU::CStepTable table;
};

TEST_F(PDUStepTableTest, ConvertsBothWaysByTheNearestRow)
{
    // Both values are in and out: the asked one is replaced by that of the row found. A refused
    // look-up leaves steps at 99.
    double mm = 1.0;
    int32_t steps = 99;
    EXPECT_FALSE(table.lookupByPosition(mm, steps)) << "not initialised yet";
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(table.getRowCount(), 3u);
    table.initialize();
    // The second call must change nothing. The rows are gone by then, so building the indexes anew
    // from them would leave every look-up below without an answer.
    table.initialize();
    EXPECT_EQ(table.getRowCount(), 0u) << "the rows become the indexes once";

    // 1.5 lies midway between 1.0 and 2.0 and takes the larger, step 20; -3.0 and 7.0 lie outside
    // and take the end rows. The positions are whole numbers, which a double holds exactly, so
    // comparing with EXPECT_EQ is sound.
    const std::vector<std::tuple<double, double, int32_t>> byPosition = {
        {1.4, 1.0, 10}, {1.5, 2.0, 20}, {-3.0, 0.0, 0}, {7.0, 2.0, 20}};
    for (const auto& [asked, position, step] : byPosition)
    {
        mm = asked;
        ASSERT_TRUE(table.lookupByPosition(mm, steps)) << asked;
        EXPECT_EQ(mm, position) << asked;
        EXPECT_EQ(steps, step) << asked;
    }
    // 26 is past the last step, so the nearest row is 20 and steps is set back to it.
    steps = 26;
    ASSERT_TRUE(table.lookupByStep(steps, mm));
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(mm, 2.0);
    EXPECT_NE(writeXml(table).find("<Table SIZE=\"0 \">"), std::string::npos)
        << "an initialised table has no rows to write";

    // Initialising without rows is allowed, but there is no nearest row to give, so the look-up
    // reports false.
    PDU::CStepTable empty;
    empty.initialize();
    EXPECT_FALSE(empty.lookupByStep(steps, mm));
}

TEST_F(PDUTablesTest, AdjustmentTableIndexesWithAResolutionAndScansWithout)
{
    PDU::CAdjustmentTable indexed;
    ASSERT_TRUE(readXml("<OBJECT>\r\n<CAdjustmentTable ID=\"1 \" VERSION=\"0 \">"
                        "<Resolution>50 </Resolution><Min>100 </Min><Max>200 </Max>"
                        "<Table SIZE=\"3 \">"
                        "<Element TYPE=\"CAdjustmentTableEntry\"><Index>0 </Index>"
                        "<InValue>100 </InValue><OutValue>7 </OutValue></Element>"
                        "<Element TYPE=\"CAdjustmentTableEntry\"><Index>1 </Index>"
                        "<InValue>150 </InValue><OutValue>8 </OutValue></Element>"
                        "<Element TYPE=\"CAdjustmentTableEntry\"><Index>2 </Index>"
                        "<InValue>200 </InValue><OutValue>9 </OutValue></Element>"
                        "</Table></CAdjustmentTable>\r\n</OBJECT>\r\n",
                        indexed));
    ASSERT_FALSE(indexed.getResolution().isNull());
    // The index is the distance from Min divided by the resolution, rounded down: 149 gives 49 /
    // 50 = 0 and 150 gives 50 / 50 = 1. Values outside the range are held to its ends, so 50
    // counts as 100 and 260 as 200, index 2.
    const std::vector<std::tuple<int32_t, int, int32_t>> withResolution = {
        {50, 0, 7}, {100, 0, 7}, {149, 0, 7}, {150, 1, 8}, {260, 2, 9}};
    for (const auto& [value, index, output] : withResolution)
    {
        int computed = -1;
        int32_t out = -1;
        EXPECT_TRUE(indexed.computeIndex(value, computed)) << value;
        EXPECT_EQ(computed, index) << value;
        EXPECT_TRUE(indexed.lookup(value, out)) << value;
        EXPECT_EQ(out, output) << value;
    }

    PDU::CAdjustmentTable scanned;
    // The empty third argument means no resolution, which makes lookup walk the entries instead of
    // computing an index.
    scanned.setRange(0, 100, {});
    for (int32_t i : {1, 2, 3})
        scanned.addEntry(10 * i, i - 1, i);
    // The entries are 10 to 1, 20 to 2 and 30 to 3, and the first one above the value answers. An
    // equal key does not stop the walk: 20 goes on to 30 and gives 3. Past the last key, 35 keeps
    // the last output, 3.
    const std::vector<std::pair<int32_t, int32_t>> withoutResolution = {
        {5, 1}, {20, 3}, {35, 3}, {0, 1}};
    for (const auto& [value, output] : withoutResolution)
    {
        int32_t out = -1;
        EXPECT_TRUE(scanned.lookup(value, out)) << value;
        EXPECT_EQ(out, output) << value;
    }
    EXPECT_NE(writeXml(scanned).find("<Resolution>0 </Resolution>"), std::string::npos)
        << "no resolution is stored as 0";

    // A table shorter than its range finds nothing past its end.
    PDU::CAdjustmentTable shortTable;
    // The range has room for indexes 0 to 2, but only index 0 is filled. 120 gives 20 / 50 = 0 and
    // is found; 150 gives index 1, which has no entry, so lookup returns false and leaves out
    // alone.
    shortTable.setRange(100, 200, PARI::CNullableValue<int32_t>(50));
    shortTable.addEntry(100, 0, 7);
    int32_t out = -1;
    EXPECT_TRUE(shortTable.lookup(120, out));
    EXPECT_EQ(out, 7);
    out = -1;
    EXPECT_FALSE(shortTable.lookup(150, out));
    EXPECT_EQ(out, -1);
    PDU::CAdjustmentTable empty;
    empty.setRange(0, 10, PARI::CNullableValue<int32_t>(5));
    EXPECT_FALSE(empty.lookup(0, out));
}

TEST_F(PDUTablesTest, AStepTableTooLongForItsIndexIsRefusedByName)
{
    std::string xml =
        "<OBJECT>\r\n<CStepTable ID=\"4 \" VERSION=\"0 \">\r\n<Table SIZE=\"32768 \">";
    for (int i = 0; i < 32768; ++i)
        xml +=
            "<Element TYPE=\"CStepTableRow\"><Step>1 </Step><PositionMm>1 </PositionMm></Element>";
    xml += "</Table>\r\n</CStepTable>\r\n</OBJECT>\r\n";
    PDU::CStepTable table;
    // The error counter is shared by the whole process and other tests may have raised it, so only
    // the difference is checked.
    const uint32_t before = PDU::getTableErrorCount();
    EXPECT_FALSE(readXml(xml, table));
    EXPECT_EQ(PDU::getTableErrorCount(), before + 1);
    // A refused table keeps none of the rows it was offered.
    EXPECT_EQ(table.getRowCount(), 0u);
}

TEST_F(PDUTablesTest, TheBobbinMessageKeepsItsFlagThroughTheBinaryFormat)
{
    for (bool recognised : {true, false})
    {
        IOPI::CMsgIOPBobbinRecognition sent(recognised);
        std::string bytes;
        {
            SERI::CBinaryBufferWriter writer(&bytes);
            SERI::CObj2ByteStream streamer(&writer, nullptr);
            streamer.stream(static_cast<SERI::IComplexType&>(sent));
        }
        // The target starts with the opposite flag, so a stream that dropped the flag would leave
        // the wrong value and fail. Running both values keeps a fixed result from passing.
        IOPI::CMsgIOPBobbinRecognition read(!recognised);
        SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
        SERI::CByteStream2Obj streamer(&reader, nullptr);
        streamer.readComplexType(read);
        ASSERT_TRUE(streamer.isOk());
        EXPECT_EQ(read.getBobbinRecognised(), recognised);
        EXPECT_STREQ(read.getName(), "CMsgIOPBobbinRecognition");
    }
}

} // namespace
