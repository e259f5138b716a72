/*
 * Pins the binary buffer format byte by byte and the moments at which reader and writer change
 * their isOk state. The layout is compared with what Python's struct module packs, then read back
 * value by value. The other cases probe the limits: strings too long for their 16-bit length,
 * reads that end at or run past the end of the data, and staged bytes that have not yet reached
 * the target string.
 */
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/tests/SERIFileContainerFake.h"
#include "serialisation/tests/SERITestClasses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// Evaluates one Python expression and returns its bytes. It goes through sys.stdout.buffer,
// because the text stream would encode them. The expression stands in single quotes for the shell
// and must not contain any.
std::string binaryBufferPythonBytes(const std::string& expression)
{
    std::string output;
    FILE* pipe = popen(
        ("python3 -c 'import struct,sys; sys.stdout.buffer.write(" + expression + ")'").c_str(),
        "r");
    if (pipe == nullptr)
        return output;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    pclose(pipe);
    return output;
}

TEST(SERIBinaryBuffer, ValuesAreLittleEndianAsPythonsStructPacksThem)
{
    // The writer's block ends before bytes is compared, since its destructor hands over what is
    // still staged.
    std::string bytes;
    {
        SERI::CBinaryBufferWriter writer(&bytes);
        writer.write('A').write(static_cast<unsigned char>(0xfe)).write(true).write(false);
        writer.write(int16_t(-2))
            .write(uint16_t(0xbeef))
            .write(int32_t(-100000))
            .write(uint32_t(0xdeadbeef));
        writer.write(1.5f).write(-0.1);
        writer.write(std::string("hey")).write("ab").write(BTI::CByteArray("\x01\x02\x03", 3));
        writer.write(std::string()).write(BTI::CByteArray());
    }
    // The sign < means little endian without padding. A bool takes two bytes (H), and strings and
    // byte arrays carry a 16-bit length in front, so the two empty values at the end are just two
    // zero lengths.
    const std::string expected =
        binaryBufferPythonBytes("struct.pack(\"<cBHHhHiIfd\", b\"A\", 0xfe, 1, 0, -2, 0xbeef, "
                                "-100000, 0xdeadbeef, 1.5, -0.1)"
                                " + struct.pack(\"<H\", 3) + b\"hey\" + struct.pack(\"<H\", 2) + "
                                "b\"ab\" + struct.pack(\"<H\", 3) + bytes([1,2,3])"
                                " + struct.pack(\"<HH\", 0, 0)");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(bytes, expected);

    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    char c = 0;
    unsigned char uc = 0;
    bool t = false, f = true;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    float fl = 0;
    double d = 0;
    // The targets for the empty values start filled, which shows the difference: an empty string
    // clears its target, while an empty array leaves it as it was.
    std::string s, text, empty = "x";
    BTI::CByteArray array, emptyArray("e", 1);
    reader.read(c).read(uc).read(t).read(f).read(i16).read(u16).read(i32).read(u32).read(fl).read(
        d);
    reader.read(s).read(text).read(array).read(empty).read(emptyArray);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(uc, 0xfe);
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0xbeef);
    EXPECT_EQ(i32, -100000);
    EXPECT_EQ(u32, 0xdeadbeefu);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(d, -0.1);
    EXPECT_EQ(s, "hey");
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(array, BTI::CByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(empty, "");
    EXPECT_EQ(emptyArray, BTI::CByteArray("e", 1)) << "size 0 leaves the array alone";
}

TEST(SERIBinaryBuffer, AnyNonZeroBoolIsTrue)
{
    // Three bools of two bytes each: 2, 0xFFFF and 0. A reader that compared with 1 would take the
    // first two for false.
    const char bytes[] = {0x02, 0x00, char(0xff), char(0xff), 0x00, 0x00};
    SERI::CBinaryBufferReader reader(bytes, 6);
    bool a = false, b = false, c = true;
    reader.read(a).read(b).read(c);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(c);
}

TEST(SERIBinaryBuffer, TextLongerThanSixteenBitsTurnsTheWriterNotOkInBothForms)
{
    const std::string longest(65535, 'k');
    // 65539 cut to 16 bits would be 3. A writer that only cast the length would announce three
    // characters and put the reader out of step.
    const std::string tooLong(65536 + 3, 'k');
    for (bool asCString : {false, true})
    {
        std::string bytes;
        SERI::CBinaryBufferWriter writer(&bytes);
        writer.write(uint16_t(7));
        asCString ? writer.write(longest.c_str()) : writer.write(longest);
        // Staged bytes count in bytes.size() only after a flush.
        writer.flush();
        EXPECT_TRUE(writer.isOk()) << asCString;
        EXPECT_EQ(bytes.size(), 2u + 2u + longest.size()) << asCString;

        asCString ? writer.write(tooLong.c_str()) : writer.write(tooLong);
        // Written after the failure to show that the writer stays not ok and drops later values
        // too; otherwise the data would have a gap that nobody could detect.
        writer.write(uint16_t(8));
        writer.flush();
        EXPECT_FALSE(writer.isOk()) << asCString;
        EXPECT_EQ(bytes.size(), 2u + 2u + longest.size())
            << "nothing of it, nor after it: " << asCString;
    }
}

TEST(SERIBinaryBuffer, StreamerReportsTheTooLongStringAsAWriteError)
{
    SERITest::CTestFactory factory;
    SERITest::CEverything object(&factory);
    object.text = std::string(70000, 't');
    std::string bytes;
    SERI::CBinaryBufferWriter writer(&bytes);
    SERI::CObj2ByteStream streamer(&writer, nullptr);
    // The reports are shared between tests and not cleared here, so the test compares with the
    // count from before.
    const std::size_t before = SERIFilesTest::reports().readWrite.size();
    streamer.stream(static_cast<SERI::IComplexType&>(object));
    EXPECT_FALSE(streamer.isOk());
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eReadWriteError);
    EXPECT_EQ(SERIFilesTest::reports().readWrite.size(), before + 1);
}

TEST(SERIBinaryBuffer, ReaderTurnsNotOkOnlyPastTheEnd)
{
    // With no data at all the reader is not ok from the start, before any read.
    SERI::CBinaryBufferReader empty("", 0);
    EXPECT_FALSE(empty.isOk());

    const char four[] = {1, 0, 2, 0};
    SERI::CBinaryBufferReader fixed(four, 4);
    uint32_t whole = 0;
    fixed.read(whole);
    EXPECT_TRUE(fixed.isOk()) << "a fixed-width read that ends exactly at the end";
    // A value the data does not contain, so an attempt to store something would show.
    uint16_t past = 77;
    fixed.read(past);
    EXPECT_FALSE(fixed.isOk());
    EXPECT_EQ(past, 77) << "unchanged";
    // Moving back inside the data makes the reader ok again; the bytes 2, 0 at this position then
    // read as 2.
    fixed.setCurrentPos(2);
    EXPECT_TRUE(fixed.isOk());
    fixed.read(past);
    EXPECT_EQ(past, 2);
    // Setting the position to the very end counts as past it, unlike a read that merely stops
    // there.
    fixed.setCurrentPos(4);
    EXPECT_FALSE(fixed.isOk());

    const char stringBytes[] = {2, 0, 'o', 'k'};
    SERI::CBinaryBufferReader strings(stringBytes, 4);
    std::string value;
    strings.read(value);
    EXPECT_EQ(value, "ok");
    EXPECT_TRUE(strings.isOk()) << "a string read that ends exactly at the end is complete";
    char beyond = 'x';
    EXPECT_EQ(strings.readChars(&beyond, 1), 0);
    EXPECT_FALSE(strings.isOk()) << "the next byte is past the end";
    EXPECT_EQ(beyond, 'x');

    const char arrayBytes[] = {1, 0, 9};
    SERI::CBinaryBufferReader arrays(arrayBytes, 3);
    BTI::CByteArray array;
    arrays.read(array);
    EXPECT_EQ(array, BTI::CByteArray("\x09", 1));
    EXPECT_TRUE(arrays.isOk());

    // The length announces 5 characters and only 2 follow. The reader delivers those two and turns
    // not ok, so a caller has to check the state and not just the text.
    const char shortBytes[] = {5, 0, 'a', 'b'};
    SERI::CBinaryBufferReader cut(shortBytes, 4);
    cut.read(value);
    EXPECT_EQ(value, "ab") << "cut to what came";
    EXPECT_FALSE(cut.isOk()) << "and the truncation shows";

    const char lengthOnly[] = {3, 0};
    SERI::CBinaryBufferReader bare(lengthOnly, 2);
    bare.read(value);
    EXPECT_EQ(value, "");
    EXPECT_FALSE(bare.isOk()) << "a length without characters is no empty string";
}

TEST(SERIBinaryBuffer, StagedBytesAreNotCountedUntilTheyReachTheString)
{
    std::string bytes;
    SERI::CBinaryBufferWriter writer(&bytes);
    // 4 + 4 + 2 = 10 bytes, all still staged, so the position in the string remains 0.
    writer.write(uint32_t(1)).write(uint32_t(2)).write(uint16_t(3));
    EXPECT_EQ(writer.getCurrentPos(), 0);
    // 122 values add 488 bytes to the 10. Before the last of them 494 bytes are staged, not more
    // than 495, so nothing has gone over yet.
    for (int i = 0; i < 122; ++i)
        writer.write(uint32_t(i));
    EXPECT_EQ(writer.getCurrentPos(), 0) << "498 bytes staged";
    // Now 498 bytes are staged, which exceeds 495. They go to the string first, and the 4 new
    // bytes stay staged until the flush makes it 502.
    writer.write(uint32_t(0));
    EXPECT_EQ(writer.getCurrentPos(), 498) << "more than 495 staged go over before the next value";
    writer.flush();
    EXPECT_EQ(writer.getCurrentPos(), 502);
}

} // namespace
