/*
 * Fixes the binary layout of whole objects, from the class name and object id to the attributes in
 * the order of their declaration. Python's struct module builds the expected bytes independently,
 * and they are used in both directions: as the result of writing and as the source for reading.
 * The later cases damage good bytes by truncation, changed counts, changed class names or single
 * overwritten bytes, and check the state, the reports or simply that the read returns.
 */
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/tests/SERIFilesTestSupport.h"

#include <gtest/gtest.h>

using SERIFilesTest::CPoint;
using SERIFilesTest::CRecord;
using SERIFilesTest::reports;

namespace SERIFilesTest
{

// A small object with two numbers and a string, short enough to list its bytes in full. The order
// of the declare calls is the order in the data, so swapping two of them changes the format.
class CThrowException : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("CMsgEXMThrowException")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ID", id);
        SERI::declare(context, "Severity", severity);
        SERI::declare(context, "Info", info);
    }
    int32_t id = 0;
    int32_t severity = 0;
    std::string info;
};

// The string is returned only after the writer's block has ended, when the staged bytes have
// arrived in it.
std::string writeObject(SERI::IComplexType& object)
{
    std::string bytes;
    {
        SERI::CBinaryBufferWriter writer(&bytes);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        streamer.stream(object);
        EXPECT_TRUE(streamer.isOk());
    }
    return bytes;
}

// Reads bytes into object; answers the streamer's state.
int32_t readObject(const std::string& bytes, SERI::IComplexType& object, bool* ok = nullptr)
{
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.stream(object);
    // Taken while the streamer still exists. Callers that only want the state leave ok null.
    if (ok != nullptr)
        *ok = streamer.isOk();
    return streamer.getState();
}

// Builds the bytes that CRecord::fill must produce; a change to its values or declarations has to
// be repeated here. The function s packs a string with its 16-bit length. The record starts with
// its name, the object id 7 and an int32 of zero, the list carries an int32 count of 2, and the
// empty slot is the string NULL in place of a class name.
const char* const kRecordBytesProgram = R"(
import struct, sys
def s(t):
    b = t.encode()
    return struct.pack('<H', len(b)) + b
out = s('BinTest_CRecord') + struct.pack('<Hi', 7, 0)
out += struct.pack('<HcBhHiIfd', 1, b'Q', 200, -2, 65000, -100000, 4000000000, 1.5, -2.25)
out += s('a"b') + struct.pack('<H3B', 3, 1, 2, 3)
out += struct.pack('<iii', 2, 5, -6)
out += s('BinTest_CPoint') + struct.pack('<hh', 3, -4)
out += s('NULL')
out += s('BinTest_CPoint') + struct.pack('<hh', 10, 20)
sys.stdout.buffer.write(out)
)";

} // namespace SERIFilesTest

TEST(SERIBinaryObjectFormat, SmallObjectIsExactlyTheDocumentedBytes)
{
    SERIFilesTest::CThrowException object;
    object.id = 26;
    object.severity = 1;
    object.info = "x";
    const std::string bytes = SERIFilesTest::writeObject(object);
    // 2 + 21 bytes for the name, 2 for the object id, three int32 values (a zero, 26 and 1) and 2
    // + 1 for the text make 40.
    const std::string expected =
        SERIFilesTest::runPython("import struct, sys\n"
                                 "sys.stdout.buffer.write(struct.pack('<H21sHiiiH1s', 21, "
                                 "b'CMsgEXMThrowException', 0, 0, 26, 1, 1, b'x'))\n");
    ASSERT_EQ(expected.size(), 40u);
    EXPECT_EQ(bytes, expected);
}

TEST(SERIBinaryObjectFormat, EveryAttributeKindMatchesPythonStructBothWays)
{
    const std::string expected = SERIFilesTest::runPython(SERIFilesTest::kRecordBytesProgram);
    // An empty string means that python3 delivered nothing, and no later comparison would then be
    // meaningful.
    ASSERT_FALSE(expected.empty());
    CRecord written;
    written.fill();
    EXPECT_EQ(SERIFilesTest::writeObject(written), expected);

    CRecord read;
    // Filled beforehand, so that the NULL in the data has something to remove.
    read.empty = std::make_unique<CPoint>();
    bool ok = false;
    EXPECT_EQ(SERIFilesTest::readObject(expected, read, &ok), SERI::IStreamer::eOk);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.getObjectId(), 7);
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.letter, 'Q');
    EXPECT_EQ(read.small, 200);
    EXPECT_EQ(read.shortValue, -2);
    EXPECT_EQ(read.ushortValue, 65000);
    EXPECT_EQ(read.longValue, -100000);
    EXPECT_EQ(read.ulongValue, 4000000000u);
    EXPECT_EQ(read.floatValue, 1.5f);
    EXPECT_EQ(read.doubleValue, -2.25);
    EXPECT_EQ(read.text, "a\"b");
    EXPECT_EQ(read.bytes, written.bytes);
    EXPECT_EQ(read.list, (std::vector<int32_t>{5, -6}));
    EXPECT_EQ(read.point.x, 3);
    EXPECT_EQ(read.point.y, -4);
    EXPECT_EQ(read.empty, nullptr);
    ASSERT_NE(read.made, nullptr);
    EXPECT_EQ(read.made->x, 10);
    EXPECT_EQ(read.made->y, 20);
}

TEST(SERIBinaryObjectFormat, EveryTruncationIsAFailedReadNeverACrash)
{
    CRecord written;
    written.fill();
    const std::string bytes = SERIFilesTest::writeObject(written);
    // Tries each proper prefix, including the empty one. The full length is left out because it is
    // a valid read.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        CRecord read;
        bool ok = true;
        SERIFilesTest::readObject(bytes.substr(0, length), read, &ok);
        EXPECT_FALSE(ok) << "truncated to " << length << " bytes";
    }
}

TEST(SERIBinaryObjectFormat, WrongClassNameIsAFormatErrorThatKeepsTheAttributes)
{
    SERIFilesTest::CThrowException written;
    written.setObjectId(5);
    written.id = 26;
    const std::string bytes = SERIFilesTest::writeObject(written);
    // The data names another class than the object given to the reader. The name and object id are
    // consumed, which is why id 5 arrives, but no attribute is touched.
    CRecord read;
    reports().clear();
    EXPECT_EQ(SERIFilesTest::readObject(bytes, read), SERI::IStreamer::eBadFormat);
    EXPECT_EQ(read.getObjectId(), 5);
    EXPECT_EQ(read.longValue, 0);
    // The report carries the class the reader expected, not the one found in the data.
    EXPECT_EQ(reports().format, (std::vector<std::string>{"BinTest_CRecord"}));
}

TEST(SERIBinaryObjectFormat, CorruptCountsAndUnknownClassesAreReportedByName)
{
    CRecord written;
    written.fill();
    const std::string good = SERIFilesTest::writeObject(written);
    // Finds the list by its count 2 followed by its first element 5, both little endian. The count
    // alone would be a weak pattern among so many small numbers.
    const size_t countAt = good.find(std::string("\x02\x00\x00\x00\x05\x00\x00\x00", 8));
    ASSERT_NE(countAt, std::string::npos);

    struct Case
    {
        const char* what;
        std::string bytes;
        int32_t state;
        const char* reported;
    };
    std::string negative = good;
    // The count becomes -1, which no list can have, so this is a format error.
    negative.replace(countAt, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    std::string huge = good;
    // The count becomes 2147483647. That is a valid number, so the read starts and fails when the
    // data runs out, which gives a read error instead of a format error.
    huge.replace(countAt, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    std::string unknown = good;
    // The class name occurs twice, first for the static point and last for the dynamic one. Only
    // the latter is made through its name, hence rfind.
    const size_t madeAt = unknown.rfind("BinTest_CPoint");
    // The new name also has 14 characters, so the length in front of it remains right and only the
    // class is unknown.
    unknown.replace(madeAt, 14, "BinTest_CWhat?");
    const Case cases[] = {
        {"negative count", negative, SERI::IStreamer::eBadFormat, "List"},
        {"count beyond the data", huge, SERI::IStreamer::eReadWriteError, nullptr},
        {"unknown class", unknown, SERI::IStreamer::eBadFormat, "Made"},
    };
    for (const Case& c : cases)
    {
        // Each case compares the whole list of reports, so those of the case before must go.
        reports().clear();
        CRecord read;
        bool ok = true;
        EXPECT_EQ(SERIFilesTest::readObject(c.bytes, read, &ok), c.state) << c.what;
        EXPECT_FALSE(ok) << c.what;
        if (c.reported != nullptr)
        {
            EXPECT_EQ(reports().format, (std::vector<std::string>{c.reported})) << c.what;
        }
    }
}

TEST(SERIBinaryObjectFormat, NullDynamicSlotEmptiesTheReadersSlot)
{
    CRecord written;
    written.fill();
    written.made.reset();
    const std::string bytes = SERIFilesTest::writeObject(written);
    CRecord read;
    // The slot is filled first; a reader that merely skipped NULL would leave this point behind.
    read.made = std::make_unique<CPoint>();
    EXPECT_EQ(SERIFilesTest::readObject(bytes, read), SERI::IStreamer::eOk);
    EXPECT_EQ(read.made, nullptr);
}

TEST(SERIBinaryObjectFormat, EmptyInputReadsNothingAndFails)
{
    CRecord read;
    SERI::CBinaryBufferReader reader("", 0);
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    // Even the class name is missing, so the object id keeps its initial 0.
    streamer.stream(static_cast<SERI::IComplexType&>(read));
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eReadWriteError);
    EXPECT_EQ(read.getObjectId(), 0);
}

TEST(SERIBinaryObjectFormat, CorruptedBytesNeverCrashTheReader)
{
    CRecord written;
    written.fill();
    const std::string good = SERIFilesTest::writeObject(written);
    for (size_t at = 0; at < good.size(); ++at)
    {
        // The edge values of a byte, signed and unsigned. In the top byte of the list's count 2,
        // for example, 0x7F makes 2130706434 and 0xFF a negative number. Many results are still
        // readable, so no state is expected; the test passes if each read returns.
        for (char value : {'\x00', '\x7F', '\x80', '\xFF'})
        {
            std::string bytes = good;
            bytes[at] = value;
            CRecord read;
            SERIFilesTest::readObject(bytes, read);
        }
    }
}
