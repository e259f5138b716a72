// The compressed buffer streams, checked against python3's zlib in both directions.
#include "persistence/PLA/CDeflateBufferWriter.h"
#include "persistence/PLA/CInflateBufferReader.h"
#include "persistence/tests/ZIPTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

using PLA::CDeflateBufferWriter;
using PLA::CInflateBufferReader;

namespace
{

std::string streamHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
    {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// What python3's zlib makes of a stream: the inflated bytes in hex.
std::string streamInflatedByPython(const ziptest::CTempDir& dir, const std::string& stream)
{
    ziptest::writeFile(dir / "stream.z", stream);
    std::string hex =
        ziptest::run(ziptest::python() +
                     " -c 'import sys, zlib; "
                     "print(zlib.decompress(open(sys.argv[1], \"rb\").read()).hex())' " +
                     ziptest::shellQuote(dir / "stream.z"));
    if (!hex.empty() && hex.back() == '\n')
        hex.pop_back();
    return hex;
}

void streamWriteSample(BTI::ITypedWriter& writer)
{
    writer.write(true).write(false);
    writer.write(std::string()).write(std::string("abc"));
    writer.write("text");
    writer.write(static_cast<uint16_t>(0x1234)).write(static_cast<int16_t>(-2));
    writer.write(static_cast<uint32_t>(0x89abcdef)).write(static_cast<int32_t>(-3));
    writer.write(1.5f).write(-0.25);
    writer.write('A').write(static_cast<unsigned char>(0xfe));
    const unsigned char raw[] = {1, 2, 3};
    writer.write(BTI::CByteArray(raw, 3)).write(BTI::CByteArray());
    writer.writeBytes("xy", 2);
    writer.writeChars("z", 1);
    writer.writeBytes("never", 0);
}

const char* const kStreamSampleHex = "0100"
                                     "0000"
                                     "0000"
                                     "0300616263"
                                     "040074657874"
                                     "3412"
                                     "feff"
                                     "efcdab89"
                                     "fdffffff"
                                     "0000c03f"
                                     "000000000000d0bf"
                                     "41"
                                     "fe"
                                     "0300010203"
                                     "0000"
                                     "78797a";

TEST(CDeflateBufferWriter, WritesTheLayoutThatPythonInflates)
{
    ziptest::CTempDir dir;
    for (bool compress : {true, false})
    {
        std::string target = "kept";
        {
            CDeflateBufferWriter writer(target, compress);
            streamWriteSample(writer);
            writer.flush();
            EXPECT_TRUE(writer.isOk());
            EXPECT_EQ(static_cast<size_t>(writer.getCurrentPos()), target.size() - 4);
        }
        ASSERT_EQ(target.substr(0, 4), "kept");
        EXPECT_EQ(streamInflatedByPython(dir, target.substr(4)), kStreamSampleHex) << compress;
    }
}

TEST(CDeflateBufferWriter, LargeOutputSpansManyBlocks)
{
    ziptest::CTempDir dir;
    const std::string noise = ziptest::noise(200000, 3);
    std::string target;
    CDeflateBufferWriter writer(target, true);
    writer.writeBytes(noise.data(), static_cast<int>(noise.size()));
    writer.flush();
    ASSERT_TRUE(writer.isOk());
    EXPECT_GT(target.size(), 200000u);
    EXPECT_EQ(streamInflatedByPython(dir, target), streamHex(noise));
}

TEST(CDeflateBufferWriter, StringOverTheLengthLimitFailsInsteadOfBeingCut)
{
    for (size_t length : {size_t{65535}, size_t{65536}, size_t{100000}})
    {
        std::string target;
        CDeflateBufferWriter writer(target, true);
        writer.write(std::string(length, 's'));
        writer.write(static_cast<uint16_t>(7));
        writer.flush();
        EXPECT_EQ(writer.isOk(), length <= 65535) << length;
    }
}

TEST(CDeflateBufferWriter, FlushEndsTheRecord)
{
    std::string target;
    CDeflateBufferWriter writer(target, true);
    writer.flush();
    ASSERT_TRUE(writer.isOk());
    const std::string complete = target;
    writer.flush();
    EXPECT_EQ(target, complete);
    writer.write(static_cast<uint16_t>(1));
    EXPECT_FALSE(writer.isOk());
    EXPECT_EQ(target, complete);

    std::string other;
    CDeflateBufferWriter seeking(other, true);
    seeking.setCurrentPos(0);
    EXPECT_FALSE(seeking.isOk());
}

TEST(CInflateBufferReader, ReadsBackWhatTheWriterWrote)
{
    for (bool compress : {true, false})
    {
        std::string target;
        {
            CDeflateBufferWriter writer(target, compress);
            streamWriteSample(writer);
        }
        CInflateBufferReader reader(target.data(), static_cast<int>(target.size()));
        bool yes = false, no = true;
        std::string empty = "x", abc, text;
        uint16_t u16 = 0;
        int16_t i16 = 0;
        uint32_t u32 = 0;
        int32_t i32 = 0;
        float f = 0;
        double d = 0;
        char c = 0;
        unsigned char uc = 0;
        BTI::CByteArray bytes, none;
        char raw[3] = {};
        reader.read(yes).read(no).read(empty).read(abc).read(text);
        reader.read(u16).read(i16).read(u32).read(i32).read(f).read(d).read(c).read(uc);
        reader.read(bytes).read(none);
        EXPECT_EQ(reader.readBytes(raw, 2), 2);
        EXPECT_EQ(reader.readChars(raw + 2, 1), 1);
        EXPECT_TRUE(reader.isOk());
        EXPECT_TRUE(yes);
        EXPECT_FALSE(no);
        EXPECT_EQ(empty, "");
        EXPECT_EQ(abc, "abc");
        EXPECT_EQ(text, "text");
        EXPECT_EQ(u16, 0x1234);
        EXPECT_EQ(i16, -2);
        EXPECT_EQ(u32, 0x89abcdefu);
        EXPECT_EQ(i32, -3);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -0.25);
        EXPECT_EQ(c, 'A');
        EXPECT_EQ(uc, 0xfe);
        ASSERT_EQ(bytes.getSize(), 3);
        EXPECT_EQ(bytes.getData()[2], 3);
        EXPECT_EQ(none.getSize(), 0);
        EXPECT_EQ(std::string(raw, 3), "xyz");
    }
}

TEST(CInflateBufferReader, ReadsPythonStreamsOfEveryLevelWithTrailingBytes)
{
    ziptest::CTempDir dir;
    for (int level : {0, 6, 9})
    {
        ziptest::run(
            ziptest::python() +
            " -c 'import struct, zlib, sys; "
            "p = struct.pack(\"<HhIidH\", 0xbeef, -7, 4000000000, -123456, 2.5, 3) + b\"uvw\"; "
            "p += b\"filler \" * 3000; "
            "open(sys.argv[1], \"wb\").write(zlib.compress(p, " +
            std::to_string(level) + ") + b\"trailing bytes\")' " +
            ziptest::shellQuote(dir / "py.z"));
        const std::string stream = ziptest::readFile(dir / "py.z");
        CInflateBufferReader reader(stream.data(), static_cast<int>(stream.size()));
        uint16_t u16 = 0;
        int16_t i16 = 0;
        uint32_t u32 = 0;
        int32_t i32 = 0;
        double d = 0;
        std::string text;
        reader.read(u16).read(i16).read(u32).read(i32).read(d).read(text);
        std::string filler(21000, '\0');
        EXPECT_EQ(reader.readBytes(filler.data(), 21000), 21000);
        SCOPED_TRACE(level);
        EXPECT_TRUE(reader.isOk());
        EXPECT_EQ(u16, 0xbeef);
        EXPECT_EQ(i16, -7);
        EXPECT_EQ(u32, 4000000000u);
        EXPECT_EQ(i32, -123456);
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(text, "uvw");
        EXPECT_EQ(filler.substr(0, 14), "filler filler ");
        // The stream ends here: the trailing bytes are never read.
        char more = 0;
        EXPECT_EQ(reader.readBytes(&more, 1), 0);
        EXPECT_FALSE(reader.isOk());
    }
}

TEST(CInflateBufferReader, EmptyStreamEndsAtTheSecondRead)
{
    std::string target;
    {
        CDeflateBufferWriter writer(target, true);
    }
    CInflateBufferReader reader(target.data(), static_cast<int>(target.size()));
    char byte = 0;
    EXPECT_EQ(reader.readBytes(&byte, 1), 0);
    EXPECT_TRUE(reader.isOk());
    EXPECT_EQ(reader.readBytes(&byte, 1), 0);
    EXPECT_FALSE(reader.isOk());
}

TEST(CInflateBufferReader, ReadIntoTheEndDeliversTheRestThenFails)
{
    std::string target;
    {
        CDeflateBufferWriter writer(target, true);
        writer.write(static_cast<uint16_t>(5)).writeChars("ab", 2);
    }
    CInflateBufferReader reader(target.data(), static_cast<int>(target.size()));
    std::string text = "old";
    reader.read(text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(reader.isOk());
    uint16_t value = 9;
    reader.read(value);
    EXPECT_EQ(value, 9);
    EXPECT_FALSE(reader.isOk());
}

TEST(CInflateBufferReader, CorruptOrTruncatedStreamsFailForGood)
{
    std::string target;
    {
        CDeflateBufferWriter writer(target, true);
        const std::string noise = ziptest::noise(5000, 11);
        writer.writeBytes(noise.data(), static_cast<int>(noise.size()));
    }
    std::string corrupt = target;
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[corrupt.size() - 2] ^= 0x55;
    const std::string truncated = target.substr(0, target.size() - 10);
    for (const std::string* stream : {static_cast<const std::string*>(&corrupt), &truncated})
    {
        CInflateBufferReader reader(stream->data(), static_cast<int>(stream->size()));
        std::string all(5001, '\0');
        reader.readBytes(all.data(), 5001);
        EXPECT_FALSE(reader.isOk());
        uint32_t value = 42;
        reader.read(value);
        EXPECT_EQ(value, 42u);
        EXPECT_EQ(reader.readBytes(all.data(), 10), 0);
    }
}

} // namespace
