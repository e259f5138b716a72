/*
 * Checks the text form of single values, without any object streamer: what the writer puts into
 * its target string and what the reader takes from a block of characters. The writer collects text
 * and hands it over in blocks, on flush() or when it is destroyed, so the tests end its life or
 * flush it before they look at the target. The reader keeps a position and an ok state. A value
 * that does not parse leaves the variable unchanged and the reader not ok, and setting the
 * position makes it usable again. Expected results come from tables, from a simple second way of
 * quoting, or from the C library.
 */
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

// Records how large the target is at the moment of each call, which shows whether the text has
// already arrived there by then. Keeps a reference, so the target has to outlive it.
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

// No flush is called: the end of the inner block destroys the writer, and that hands the pending
// text to target before it is returned.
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
    // The expected texts show the rules. Numbers and bools end in one blank, which separates them
    // from what follows; single characters have none. Strings stand in quotes, with a backslash
    // before each quote and backslash inside, and a null pointer is written like an empty string.
    // A byte array is quoted base64, so three bytes become four characters. writeChars adds
    // neither quotes nor a blank.
    const struct
    {
        std::string text;
        // A plain function pointer is enough because the lambdas capture nothing.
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
        // These two have no separator behind them, so the reads below have to follow the order of
        // the writes exactly.
        writer.write('x').write(static_cast<unsigned char>('y'));
        writer.write(uint16_t(65535))
            .write(int16_t(-7))
            .write(uint32_t(4000000000u))
            .write(int32_t(-123456));
        writer.write(0.75f).write(-2.5e-10).write(true).write(false);
        writer.write(std::string("quote \" backslash \\ end")).write(std::string());
        // The length is passed because the first byte is zero, where a plain C string would end.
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
    // Starts as the opposite of the value to be read, as the other variables do, so that a read
    // which does nothing is noticed.
    bool fl = true;
    // The old content of s2 shows that an empty string in the data replaces the value instead of
    // leaving it.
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
    // Being at the end is enough to make the reader not ok, even though each read before it
    // succeeded.
    EXPECT_FALSE(reader.isOk()) << "nothing left";
}

TEST(SERIStringBuffer, NumbersSkipBlanksAndBoolTakesTheLowestByte)
{
    const std::string text = "  \r\n 42   256 0x10 ";
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    int32_t number = 0;
    reader.read(number);
    EXPECT_EQ(number, 42);
    // Two blanks, a carriage return, a line feed and another blank are positions 0 to 4, the
    // digits 5 and 6. The blank behind a number is left for the next read to skip.
    EXPECT_EQ(reader.getCurrentPos(), 7) << "right after the last digit";
    bool flag = true;
    reader.read(flag);
    // 256 is 0x100, so the number as a whole is not zero but its lowest byte is, and only that
    // byte decides.
    EXPECT_FALSE(flag) << "256 has a zero lowest byte";
    reader.read(number);
    EXPECT_EQ(number, 16) << "the scan form of a long takes hexadecimal";
    // The last blank is still unread; without it the reader would be at its end and no longer ok.
    EXPECT_TRUE(reader.isOk());
}

TEST(SERIStringBuffer, WholeNumbersBeyondTheirTypeAreRefusedNeverWrappedNorSaturated)
{
    // Outside data that does not fit its field is refused: taken modulo the width, 65795 was
    // read as the parameter key 259 and 65536 as the class id 0 (which stops the archive); taken
    // at the limit, 4294972296 ms was a silent 4294967295. A minus negates an unsigned 32-bit
    // number as "%u" does ("-1" is 4294967295); the machine writes no sign before an unsigned
    // 16-bit number, so "-1" there is no 65535. A refused number leaves the value as it was
    // (7) and the reader not ok, at the number.
    constexpr int64_t REFUSED = -7;
    const struct
    {
        const char* text;
        // The same text is read as each of the four types. "-4294967295" gives 1 as uint32_t,
        // because 4294967296 - 4294967295 = 1, while the signed types refuse it. In the last row
        // the unsigned reads stop after the 0 in front of the x, whereas the signed reads take the
        // hexadecimal number and find it too large.
        int64_t u16, i16, u32, i32;
    } cases[] = {
        {"0 ", 0, 0, 0, 0},
        {"65535 ", 65535, REFUSED, 65535, 65535},
        {"65536 ", REFUSED, REFUSED, 65536, 65536},
        {"65795 ", REFUSED, REFUSED, 65795, 65795},
        {"32767 ", 32767, 32767, 32767, 32767},
        {"-32768 ", REFUSED, -32768, 4294934528, -32768},
        {"-1 ", REFUSED, -1, 4294967295, -1},
        {"2147483648 ", REFUSED, REFUSED, 2147483648, REFUSED},
        {"-2147483648 ", REFUSED, REFUSED, 2147483648, INT32_MIN},
        {"4294967295 ", REFUSED, REFUSED, 4294967295, REFUSED},
        {"4294967296 ", REFUSED, REFUSED, REFUSED, REFUSED},
        {"4294967555 ", REFUSED, REFUSED, REFUSED, REFUSED},
        {"-4294967295 ", REFUSED, REFUSED, 1, REFUSED},
        {"-4294967296 ", REFUSED, REFUSED, REFUSED, REFUSED},
        {"18446744073709551617 ", REFUSED, REFUSED, REFUSED, REFUSED},
        {"-99999999999999999999999 ", REFUSED, REFUSED, REFUSED, REFUSED},
        {"0x100000040 ", 0, REFUSED, 0, REFUSED},
    };
    for (const auto& c : cases)
    {
        const std::string text = c.text;
        SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
        // The first argument only selects the type: value is a copy of it, so each call tests the
        // read overload for that type.
        auto check = [&](auto value, int64_t expected, const char* type) {
            // Also clears the failure that a refused number in the check before has left.
            reader.setCurrentPos(0);
            // 7 is not an accepted result in any row, so finding it afterwards means that the read
            // did not store anything.
            value = 7;
            reader.read(value);
            if (expected == REFUSED)
            {
                EXPECT_EQ(value, 7) << type << " " << c.text;
                EXPECT_FALSE(reader.isOk()) << type << " " << c.text;
                EXPECT_EQ(reader.getCurrentPos(), 0) << type << " " << c.text;
            }
            else
            {
                // Widened to 64 bits so that one expected column type fits signed and unsigned
                // values, up to 4294967295.
                EXPECT_EQ(static_cast<int64_t>(value), expected) << type << " " << c.text;
                EXPECT_TRUE(reader.isOk()) << type << " " << c.text;
            }
        };
        check(uint16_t{}, c.u16, "uint16");
        check(int16_t{}, c.i16, "int16");
        check(uint32_t{}, c.u32, "uint32");
        check(int32_t{}, c.i32, "int32");
    }
}

TEST(SERIStringBuffer, StringReadSkipsToTheFirstQuote)
{
    const std::string text = "<Name>\"Tav\"</Name>";
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    std::string value;
    reader.read(value);
    EXPECT_EQ(value, "Tav");
    // The tag takes positions 0 to 5, the opening quote 6, the name 7 to 9 and the closing quote
    // 10. The end tag stays unread.
    EXPECT_EQ(reader.getCurrentPos(), 11);
}

TEST(SERIStringBuffer, TextThatDoesNotParseIsNotTakenAndStopsTheReader)
{
    const struct
    {
        const char* text;
        // Selects the read that is tried: 0 a number, 1 a string, 2 a byte array.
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
        // All three variables are checked in each round, though only the one that kind selects is
        // read into.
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
        // The text is the same as before; only the move makes the reader ok again, and the next
        // failing read would end that.
        reader.setCurrentPos(0);
        EXPECT_TRUE(reader.isOk()) << "moving the reader clears the failure: " << c.text;
    }
}

TEST(SERIStringBuffer, ReadsNeverLookBeyondTheBlock)
{
    // A block that does not end in a zero byte, with digits right behind it.
    const std::vector<char> memory = {'1', '2', '3', '4', '5'};
    // The block ends after the 3. Going by the memory instead of the size would give 12345.
    SERI::CStringBufferReader reader(memory.data(), 3);
    uint32_t number = 0;
    reader.read(number);
    EXPECT_EQ(number, 123u);
    char c = 'x';
    reader.read(c);
    EXPECT_EQ(c, '\0') << "the end of the block reads as a zero byte";

    // Four characters are asked for in threes: first 3, then the 1 that is left, then 0. A short
    // count is the only sign of the end.
    SERI::CStringBufferReader chars(memory.data(), 4);
    char out[8] = {};
    EXPECT_EQ(chars.readChars(out, 3), 3);
    EXPECT_EQ(chars.readChars(out, 3), 1) << "only up to the end";
    EXPECT_EQ(chars.readChars(out, 3), 0);

    // A reader without a block counts as being at its end from the start, and a read on it has to
    // cope with that.
    SERI::CStringBufferReader none;
    EXPECT_FALSE(none.isOk());
    none.read(number);
    EXPECT_FALSE(none.isOk());
}

TEST(SERIStringBuffer, PendingTextReachesTheTargetInBlocks)
{
    std::string target;
    CStringBufferCounter counter(target);
    // The threshold of 1000 applies to the size of the target, not to the text still pending in
    // the writer.
    SERI::CStringBufferWriter writer(&target, &counter, 1000);
    for (int i = 0; i < 100; ++i)
        writer.write(uint16_t(1000 + i));
    EXPECT_EQ(writer.getCurrentPos(), 480) << "96 numbers of five characters went over at the 97th";
    EXPECT_EQ(counter.calls, 0) << "below the threshold";

    // Brings the total to 300 numbers or 1500 characters, which passes the threshold once and does
    // not reach it a second time.
    for (int i = 0; i < 200; ++i)
        writer.write(uint16_t(1000 + i));
    EXPECT_EQ(counter.calls, 1);
    ASSERT_EQ(counter.sizes.size(), 1u);
    // Only a lower bound, because text arrives in whole blocks and the size can jump past 1000.
    EXPECT_GE(counter.sizes[0], 1000u);

    // The numbers of the last unfilled block are still pending; without the flush the target would
    // be shorter than 1500.
    writer.flush();
    EXPECT_EQ(target.size(), 300u * 5);
    EXPECT_EQ(target.substr(0, 10), "1000 1001 ");

    // A string longer than the buffer goes through whole.
    const std::string longText(2000, 'q');
    writer.write(longText);
    writer.flush();
    // Starts behind the 1500 characters of the numbers, so the string has to follow them directly,
    // whole and with both its quotes.
    EXPECT_EQ(target.substr(300 * 5), "\"" + longText + "\"");
}

// A quoted text is the same wherever it falls in the buffer: short ones go eight characters at a
// time, so each quote or backslash is tried at every place in an eight, each length around the
// eights, and texts that start just before the buffer is handed over or cross its end.
TEST(SERIStringBuffer, QuotedTextIsEscapedTheSameWhereverItFallsInTheBuffer)
{
    // Builds the expected form one character at a time, so it shares no shortcut with the writer:
    // a"b becomes "a\"b" with its outer quotes.
    const auto quoted = [](const std::string& text) {
        std::string expected = "\"";
        for (const char c : text)
        {
            if (c == '"' || c == '\\')
                expected += '\\';
            expected += c;
        }
        return expected + "\"";
    };
    std::vector<std::string> texts;
    // Forty covers five groups of eight, with the lengths between them. Length 0 adds the empty
    // string twice, which does no harm.
    for (std::size_t length = 0; length <= 40; ++length)
    {
        const std::string plain(length, 'x');
        texts.push_back(plain);
        // Every character needs a backslash here, so the written text is twice as long, plus two
        // quotes.
        texts.push_back(std::string(length, '"'));
        for (std::size_t at = 0; at < length; ++at)
            for (const char special : {'"', '\\'})
            {
                std::string text = plain;
                text[at] = special;
                texts.push_back(text);
            }
    }
    // Grows to 602 characters with its quotes, so the doubling itself runs over the place where a
    // block is handed over.
    texts.push_back(std::string(300, '\\'));
    // The number of characters already waiting when the text starts. Several values lie around
    // 480, the size at which the test above sees a block go over.
    for (const int filled : {0, 1, 7, 200, 440, 466, 478, 479, 480, 490, 505, 511})
        for (const std::string& text : texts)
        {
            std::string target;
            {
                SERI::CStringBufferWriter writer(&target);
                writer.writeChars(std::string(static_cast<std::size_t>(filled), '-').data(),
                                  filled);
                // The number behind the text shows that the writer goes on at the right place
                // after the closing quote.
                writer.write(text).write(uint16_t(7));
            }
            const std::string expected =
                std::string(static_cast<std::size_t>(filled), '-') + quoted(text) + "7 ";
            ASSERT_EQ(target, expected) << "after " << filled << " characters";
        }
}

} // namespace

// Floating values read as the C library's scan formats read them (value and characters taken),
// whichever way the text is spelt, and written as its "%e " writes them.
TEST(SERIStringBuffer, FloatingTextAgreesWithTheCLibrary)
{
    // Covers plain forms as the writer makes them, values at and beyond the limits of float,
    // digits beyond the precision, hexadecimal, infinities and not-a-number, and signs or
    // exponents without digits. Some texts end without a blank or in another character, to check
    // where the reading stops.
    const char* texts[] = {
        "-1.500000e+00 ",
        "0.000000e+00 ",
        "-0.000000e+00 ",
        "1.250000e-01<",
        "7 ",
        "-7.",
        "0.1",
        "3.4028235e38 ",
        "3.4028236e38 ",
        "1e39 ",
        "1e-39 ",
        "1e-50 ",
        "1.17549435e-38 ",
        "16777217 ",
        "16777216.5 ",
        "123456789012345678901234567890 ",
        "0.000000000001234567 ",
        "1e10 ",
        "1e11 ",
        "9999999999e-10 ",
        "+1.5 ",
        ".5 ",
        "1.e2 ",
        "0x1p3 ",
        "0X10 ",
        "00x1 ",
        "inf ",
        "-nan ",
        "1.5e ",
        "1.5e+ ",
        "1.5E-2x",
        "2.5e00007 ",
        "- 1 ",
        "-",
        "1e100000 ",
        "0.30000000000000004441 ",
        "123456789.123456789e-5 ",
        "1234567890123456789012345678901234567890123456789012345678901234567890 ",
        "-2.500000e+00",
        "4.000000e-07 ",
        "4.000000e-05 ",
        "1.000000e+16 ",
        "1.000000e+17 ",
        "-9.99999999999999999e-01 ",
        "9.999999999999999999e+00 ",
        "1.2e+05 ",
        "1.200000e+005 ",
        "1.2000000e-1 ",
        "5.e+00 "};
    for (const char* text : texts)
    {
        const int size = static_cast<int>(std::strlen(text));
        // Both sides start from the same -42, a value that no text in the table stands for, so an
        // untouched variable can be recognised.
        float expectedFloat = -42.0F;
        double expectedDouble = -42.0;
        int floatLength = 0;
        int doubleLength = 0;
        char copy[64] = {};
        std::strncpy(copy, text, sizeof copy - 1);
        // %n stores how many characters were used, including skipped blanks, but does not count
        // towards the result of sscanf. That is why 1 means success and the length is checked
        // separately.
        const bool floatTaken =
            std::sscanf(copy, "%e%n", &expectedFloat, &floatLength) == 1 && floatLength > 0;
        const bool doubleTaken =
            std::sscanf(copy, "%le%n", &expectedDouble, &doubleLength) == 1 && doubleLength > 0;

        float readFloat = -42.0F;
        SERI::CStringBufferReader floats(text, size);
        floats.read(readFloat);
        double readDouble = -42.0;
        SERI::CStringBufferReader doubles(text, size);
        doubles.read(readDouble);
        // Whether a text counts as a number must not depend on the width of the type, even where
        // float overflows and double does not.
        EXPECT_EQ(floatTaken, doubleTaken) << text;
        if (floatTaken)
        {
            // Compares the bits, because == would take -0.0 for 0.0 and would not find a
            // not-a-number equal to itself.
            EXPECT_EQ(std::memcmp(&readFloat, &expectedFloat, sizeof readFloat), 0)
                << text << " " << readFloat << " " << expectedFloat;
            EXPECT_EQ(floats.getCurrentPos(), floatLength) << text;
        }
        else
        {
            // A text that the C library refuses has to leave the value alone and stop the reader,
            // as with whole numbers.
            EXPECT_EQ(readFloat, -42.0F) << text;
            EXPECT_FALSE(floats.isOk()) << text;
        }
        if (doubleTaken)
        {
            EXPECT_EQ(std::memcmp(&readDouble, &expectedDouble, sizeof readDouble), 0)
                << text << " " << readDouble << " " << expectedDouble;
            EXPECT_EQ(doubles.getCurrentPos(), doubleLength) << text;
        }
    }

    // Written and read back: the C library's text, and the very value again.
    std::mt19937 random(7);
    std::string written;
    std::string expected;
    std::vector<float> values;
    {
        SERI::CStringBufferWriter writer(&written);
        for (int i = 0; i < 20000; ++i)
        {
            // Random bits rather than random numbers, so that very small, very large and subnormal
            // floats all occur.
            uint32_t bits = random();
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            // Infinities and not-a-number are replaced by steps of 1/64 from -100 upwards: i =
            // 6400 gives 0, i = 6464 gives 1. The random number has been drawn by then, so the
            // sequence is not shifted.
            if (!std::isfinite(value))
                value = static_cast<float>(i) / 64.0F - 100.0F;
            values.push_back(value);
            writer.write(value);
            char text[48];
            // printf has no format for float, so the value is widened to double, which changes
            // nothing about it.
            std::snprintf(text, sizeof text, "%e ", static_cast<double>(value));
            expected += text;
        }
        // These three are written behind the floats but not added to values, so the loop that
        // reads back stops in front of them.
        writer.write(1.0 / 3.0);
        writer.write(-2.5e300);
        writer.write(std::numeric_limits<float>::infinity());
        expected += "3.333333e-01 -2.500000e+300 inf ";
    }
    EXPECT_EQ(written, expected);
    SERI::CStringBufferReader reader(written.data(), static_cast<int>(written.size()));
    for (const float value : values)
    {
        float back = 0;
        reader.read(back);
        char text[48];
        std::snprintf(text, sizeof text, "%e", static_cast<double>(value));
        // The text keeps seven significant digits, and a float can need nine, so back is compared
        // with what the C library makes of the same text and not with the float that was written.
        EXPECT_EQ(back, std::strtof(text, nullptr)) << text;
    }
}
