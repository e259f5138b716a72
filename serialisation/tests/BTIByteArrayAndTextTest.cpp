/*
 * Checks who owns the memory of a byte array, the edge cases of the text helpers, and the bool
 * form that the typed reader and writer interfaces supply by default. The helpers are mostly run
 * over small tables of cases, with the input added to the failure message. The bool tests need two
 * small subclasses, because they must get past the binary classes' own overrides.
 */
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/BTI/TextUtilities.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

namespace
{

// The terminating zero is not part of the array. The size is cut to 16 bits, so a text must stay
// below 65536 characters.
BTI::CByteArray bytesOf(const char* text)
{
    return BTI::CByteArray(text, static_cast<uint16_t>(std::strlen(text)));
}

TEST(BTIByteArray, CopiesOwnTheirBytesAndAnEmptyCopyIsEmpty)
{
    BTI::CByteArray empty;
    BTI::CByteArray emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getSize(), 0);
    EXPECT_EQ(emptyCopy.getData(), nullptr);

    BTI::CByteArray original = bytesOf("abc");
    BTI::CByteArray copy(original);
    copy.getData()[0] = 'x';
    EXPECT_EQ(original, bytesOf("abc"));
    EXPECT_EQ(copy, bytesOf("xbc"));

    // Self-assignment through a reference: an assignment that freed the old bytes before copying
    // would lose them here.
    BTI::CByteArray& alias = copy;
    copy = alias;
    EXPECT_EQ(copy, bytesOf("xbc"));
    copy = empty;
    EXPECT_EQ(copy.getSize(), 0);
}

TEST(BTIByteArray, AttachDetachAndAllocateHandOverOwnership)
{
    BTI::CByteArray array = bytesOf("abcd");
    array.attach(nullptr, 0);
    EXPECT_EQ(array.getSize(), 0);
    EXPECT_EQ(array.getData(), nullptr);

    // The block comes from malloc and goes back through free: attach hands it to the array, detach
    // hands the same pointer back and leaves the array empty, so it is freed exactly once.
    void* bytes = std::malloc(3);
    std::memcpy(bytes, "xyz", 3);
    array.attach(bytes, 3);
    EXPECT_EQ(array, bytesOf("xyz"));

    void* detached = array.detach();
    EXPECT_EQ(detached, bytes);
    EXPECT_EQ(array.getSize(), 0);
    std::free(detached);

    array.allocate(300);
    EXPECT_EQ(array.getSize(), 300);
    EXPECT_NE(array.getData(), nullptr);
    array.allocate(0);
    EXPECT_EQ(array.getData(), nullptr);
}

TEST(BTITextUtilities, SplitStringKeepsInnerEmptyPiecesAndDropsTheLast)
{
    struct Case
    {
        std::string text;
        std::string separator;
        std::list<std::string> pieces;
        bool result;
    };
    // The result is true when the list ends up with more than one entry. "a;;b;" gives a, an empty
    // piece and b, and the empty piece after the last separator is dropped; "a;" leaves one entry,
    // hence false. An empty separator splits nothing.
    const Case cases[] = {
        {"a;;b;", ";", {"a", "", "b"}, true},
        {"abc", ";", {"abc"}, false},
        {"a;", ";", {"a"}, false},
        {"one--two--three", "--", {"one", "two", "three"}, true},
        {"abc", "", {"abc"}, false},
    };
    for (const Case& c : cases)
    {
        std::list<std::string> out;
        EXPECT_EQ(BTI::splitString(c.text, c.separator, out), c.result) << c.text;
        EXPECT_EQ(out, c.pieces) << c.text;
    }
    std::list<std::string> out{"earlier"};
    // The list is appended to, not cleared: "earlier" and "a" make two entries, so the same text
    // that gave false above gives true.
    EXPECT_TRUE(BTI::splitString("a;", ";", out)) << "earlier entries count";
}

TEST(BTITextUtilities, StripLeadingWordRemovesTheFirstWordAndEveryBlank)
{
    // Dropping the first word leaves "B C", and the remaining blank goes too. A text without a
    // blank stays whole.
    std::string text = "A B C";
    BTI::stripLeadingWord(text);
    EXPECT_EQ(text, "BC");
    text = "single";
    BTI::stripLeadingWord(text);
    EXPECT_EQ(text, "single");
    text = "trailing ";
    BTI::stripLeadingWord(text);
    EXPECT_EQ(text, "");
}

TEST(BTITextUtilities, CaseConversionAndComparison)
{
    // The byte 0xE4 lies outside ASCII and must pass through both conversions unchanged.
    std::string text = "MixEd 1\xE4";
    BTI::toUpper(text);
    EXPECT_EQ(text, "MIXED 1\xE4");
    BTI::toLower(text);
    EXPECT_EQ(text, "mixed 1\xE4");

    // Null equals only null; it differs from an empty text, whichever side it is on.
    EXPECT_TRUE(BTI::equalsIgnoreCase(nullptr, nullptr));
    EXPECT_FALSE(BTI::equalsIgnoreCase(nullptr, ""));
    EXPECT_FALSE(BTI::equalsIgnoreCase("", nullptr));
    EXPECT_TRUE(BTI::equalsIgnoreCase("Abc", "aBC"));
    EXPECT_FALSE(BTI::equalsIgnoreCase("Abc", "aBCd"));
    EXPECT_FALSE(BTI::equalsIgnoreCase("Abc", "aBd"));
}

TEST(BTITextUtilities, RoundToStepRoundsHalvesAwayFromZero)
{
    struct Case
    {
        double value;
        double step;
        double expected;
    };
    // The value is divided by the step, rounded and multiplied back: 0.7 / 0.25 = 2.8, rounded to
    // 3, gives 0.75. A step of 0 rounds to whole numbers, and 1e12 is held at the largest 32-bit
    // signed integer.
    const Case cases[] = {
        {0.25, 0.5, 0.5},    {-0.25, 0.5, -0.5}, {2.5, 0, 3},
        {-2.5, 0, -3},       {2.4, -1, 2},       {0.7, 0.25, 0.75},
        {-0.7, 0.25, -0.75}, {10.0, 3.0, 9.0},   {1e12, 1.0, 2147483647.0},
    };
    for (const Case& c : cases)
    {
        double value = c.value;
        BTI::roundToStep(value, c.step);
        EXPECT_DOUBLE_EQ(value, c.expected) << c.value << " step " << c.step;
        // The float overload runs over the same table. 2147483647 has no exact float, so the
        // expected value is converted in the same way.
        float single = static_cast<float>(c.value);
        BTI::roundToStep(single, static_cast<float>(c.step));
        EXPECT_FLOAT_EQ(single, static_cast<float>(c.expected)) << c.value << " step " << c.step;
    }
}

// A reader and a writer that keep the interface's own bool forms.
struct CDefaultBoolReader : SERI::CBinaryBufferReader
{
    using SERI::CBinaryBufferReader::CBinaryBufferReader;
    using SERI::CBinaryBufferReader::read;
    // The qualified call bypasses virtual dispatch and runs the interface's own body. The using
    // declaration above keeps the other read overloads visible, which this override would
    // otherwise hide.
    ITypedReader& read(bool& value) override { return ITypedReader::read(value); }
};

struct CDefaultBoolWriter : SERI::CBinaryBufferWriter
{
    using SERI::CBinaryBufferWriter::CBinaryBufferWriter;
    using SERI::CBinaryBufferWriter::write;
    ITypedWriter& write(bool value) override { return ITypedWriter::write(value); }
};

TEST(BTITypedValues, DefaultBoolIsA16BitNumber)
{
    // Two values of two bytes, low byte first: 00 01 is 0x0100, or 256. Reading one byte, or
    // testing only the low one, would give false for the first value.
    const char bytes[] = {0x00, 0x01, 0x00, 0x00};
    CDefaultBoolReader reader(bytes, 4);
    bool value = false;
    reader.read(value);
    EXPECT_TRUE(value) << "0x0100 is not 0";
    reader.read(value);
    EXPECT_FALSE(value);

    std::string target;
    {
        CDefaultBoolWriter writer(&target);
        writer.write(true).write(false);
    }
    // The explicit length 4 is needed, since a string built from the literal alone would stop at
    // its first zero byte.
    EXPECT_EQ(target, std::string("\x01\x00\x00\x00", 4));
}

} // namespace
