#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

class CStringBufferCounter : public SERI::IStringBufferCB
{
public:
    explicit CStringBufferCounter(std::string& target) : m_target(target) {}
    void onBufferFull() override
    {
        ++calls;
        sizes.push_back(m_target.size());
    }
    int calls = 0;
    std::vector<std::size_t> sizes;

private:
    std::string& m_target;
};

std::string stringBufferWritten(void (*writeValues)(BTI::ITypedWriter&))
{
    std::string target;
    {
        SERI::CStringBufferWriter writer(&target);
        writeValues(writer);
    }
    return target;
}

TEST(SERIStringBuffer, WritesTheTextFormOfEveryValue)
{
    const struct
    {
        std::string text;
        void (*writeValues)(BTI::ITypedWriter&);
    } cases[] = {
        {"A", [](BTI::ITypedWriter& w) { w.write('A'); }},
        {"\xfe", [](BTI::ITypedWriter& w) { w.write(static_cast<unsigned char>(0xfe)); }},
        {"65535 ", [](BTI::ITypedWriter& w) { w.write(uint16_t(65535)); }},
        {"-32768 ", [](BTI::ITypedWriter& w) { w.write(int16_t(-32768)); }},
        {"4294967295 ", [](BTI::ITypedWriter& w) { w.write(uint32_t(4294967295u)); }},
        {"-2147483648 ", [](BTI::ITypedWriter& w) { w.write(int32_t(-2147483647 - 1)); }},
        {"1.500000e+00 ", [](BTI::ITypedWriter& w) { w.write(1.5f); }},
        {"-1.250000e-01 ", [](BTI::ITypedWriter& w) { w.write(-0.125); }},
        {"0 1 ", [](BTI::ITypedWriter& w) { w.write(false).write(true); }},
        {"\"a\\\"b\\\\c\"", [](BTI::ITypedWriter& w) { w.write(std::string("a\"b\\c")); }},
        {"\"lit\"\"\"",
         [](BTI::ITypedWriter& w) { w.write("lit").write(static_cast<const char*>(nullptr)); }},
        {"\"AQL/\"", [](BTI::ITypedWriter& w) { w.write(BTI::CByteArray("\x01\x02\xff", 3)); }},
        {"7 raw", [](BTI::ITypedWriter& w) { w.write(uint16_t(7)).writeChars("raw", 3); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringBufferWritten(c.writeValues), c.text);
}

TEST(SERIStringBuffer, EveryValueReadsBackFromItsText)
{
    std::string text;
    {
        SERI::CStringBufferWriter writer(&text);
        writer.write('x').write(static_cast<unsigned char>('y'));
        writer.write(uint16_t(65535))
            .write(int16_t(-7))
            .write(uint32_t(4000000000u))
            .write(int32_t(-123456));
        writer.write(0.75f).write(-2.5e-10).write(true).write(false);
        writer.write(std::string("quote \" backslash \\ end")).write(std::string());
        writer.write(BTI::CByteArray("\x00\x01\x02zz", 5));
    }
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    char c = 0;
    unsigned char uc = 0;
    uint16_t u16 = 0;
    int16_t i16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    float f = 0;
    double d = 0;
    bool t = false;
    bool fl = true;
    std::string s1, s2 = "not empty";
    BTI::CByteArray bytes;
    reader.read(c).read(uc).read(u16).read(i16).read(u32).read(i32).read(f).read(d).read(t).read(
        fl);
    reader.read(s1).read(s2).read(bytes);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(uc, 'y');
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(i16, -7);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(i32, -123456);
    EXPECT_EQ(f, 0.75f);
    EXPECT_DOUBLE_EQ(d, -2.5e-10);
    EXPECT_TRUE(t);
    EXPECT_FALSE(fl);
    EXPECT_EQ(s1, "quote \" backslash \\ end");
    EXPECT_EQ(s2, "");
    EXPECT_EQ(bytes, BTI::CByteArray("\x00\x01\x02zz", 5));
    EXPECT_EQ(reader.getCurrentPos(), static_cast<int>(text.size()));
    EXPECT_FALSE(reader.isOk()) << "nothing left";
}

TEST(SERIStringBuffer, NumbersSkipBlanksAndBoolTakesTheLowestByte)
{
    const std::string text = "  \r\n 42   256 0x10 ";
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    int32_t number = 0;
    reader.read(number);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(reader.getCurrentPos(), 7) << "right after the last digit";
    bool flag = true;
    reader.read(flag);
    EXPECT_FALSE(flag) << "256 has a zero lowest byte";
    reader.read(number);
    EXPECT_EQ(number, 16) << "the scan form of a long takes hexadecimal";
    EXPECT_TRUE(reader.isOk());
}

TEST(SERIStringBuffer, StringReadSkipsToTheFirstQuote)
{
    const std::string text = "<Name>\"Tav\"</Name>";
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    std::string value;
    reader.read(value);
    EXPECT_EQ(value, "Tav");
    EXPECT_EQ(reader.getCurrentPos(), 11);
}

TEST(SERIStringBuffer, TextThatDoesNotParseIsNotTakenAndStopsTheReader)
{
    const struct
    {
        const char* text;
        int kind;
    } cases[] = {
        {"abc", 0},      // no digits for a number
        {"   ", 0},      // only blanks
        {"\"open", 1},   // no closing quote
        {"\"open\\", 1}, // escape as the last character
        {"no quote", 1}, // no string at all
        {"\"AAAA", 2},   // byte array without its closing quote
    };
    for (const auto& c : cases)
    {
        const std::string text = c.text;
        SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
        int32_t number = 99;
        std::string value = "kept";
        BTI::CByteArray bytes("k", 1);
        if (c.kind == 0)
            reader.read(number);
        else if (c.kind == 1)
            reader.read(value);
        else
            reader.read(bytes);
        EXPECT_FALSE(reader.isOk()) << c.text;
        EXPECT_EQ(number, 99) << c.text;
        EXPECT_EQ(value, "kept") << c.text;
        EXPECT_EQ(bytes, BTI::CByteArray("k", 1)) << c.text;
        reader.setCurrentPos(0);
        EXPECT_TRUE(reader.isOk()) << "moving the reader clears the failure: " << c.text;
    }
}

TEST(SERIStringBuffer, ReadsNeverLookBeyondTheBlock)
{
    // A block that does not end in a zero byte, with digits right behind it.
    const std::vector<char> memory = {'1', '2', '3', '4', '5'};
    SERI::CStringBufferReader reader(memory.data(), 3);
    uint32_t number = 0;
    reader.read(number);
    EXPECT_EQ(number, 123u);
    char c = 'x';
    reader.read(c);
    EXPECT_EQ(c, '\0') << "the end of the block reads as a zero byte";

    SERI::CStringBufferReader chars(memory.data(), 4);
    char out[8] = {};
    EXPECT_EQ(chars.readChars(out, 3), 3);
    EXPECT_EQ(chars.readChars(out, 3), 1) << "only up to the end";
    EXPECT_EQ(chars.readChars(out, 3), 0);

    SERI::CStringBufferReader none;
    EXPECT_FALSE(none.isOk());
    none.read(number);
    EXPECT_FALSE(none.isOk());
}

TEST(SERIStringBuffer, PendingTextReachesTheTargetInBlocks)
{
    std::string target;
    CStringBufferCounter counter(target);
    SERI::CStringBufferWriter writer(&target, &counter, 1000);
    for (int i = 0; i < 100; ++i)
        writer.write(uint16_t(1000 + i));
    EXPECT_EQ(writer.getCurrentPos(), 480) << "96 numbers of five characters went over at the 97th";
    EXPECT_EQ(counter.calls, 0) << "below the threshold";

    for (int i = 0; i < 200; ++i)
        writer.write(uint16_t(1000 + i));
    EXPECT_EQ(counter.calls, 1);
    ASSERT_EQ(counter.sizes.size(), 1u);
    EXPECT_GE(counter.sizes[0], 1000u);

    writer.flush();
    EXPECT_EQ(target.size(), 300u * 5);
    EXPECT_EQ(target.substr(0, 10), "1000 1001 ");

    // A string longer than the buffer goes through whole.
    const std::string longText(2000, 'q');
    writer.write(longText);
    writer.flush();
    EXPECT_EQ(target.substr(300 * 5), "\"" + longText + "\"");
}

} // namespace
