// The indented text object format: the exact lines the writer produces, round trips of every
// attribute kind, tolerance of extra white space, and names that do not match exactly.
#include "SERITestClasses.h"

#include "serialisation/SERI/CObj2StringStreamer.h"
#include "serialisation/SERI/CString2ObjStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TextFormatTestHelpers
{

// The shape of the exception message of the exception manager.
class CMsgEXMThrowException : public SERI::AComplexType
{
public:
    // This name is the first word of the text form, and reading fails unless it matches exactly.
    SERI_TYPE_NAME("CMsgEXMThrowException")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        // One method serves both directions: the order of these calls is the order of the lines
        // written and the order in which the reader expects them.
        SERI::declare(context, "ID", id);
        SERI::declare(context, "Severity", severity);
        SERI::declare(context, "Info", info);
    }
    int32_t id = 0;
    int32_t severity = 0;
    std::string info;
};

// A number, a character and a collection: small enough for input written by hand in the tests
// below.
class CTimed : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("CTimed")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Timeout", timeout);
        SERI::declare(context, "Letter", letter);
        SERI::declare(context, "Values", values);
    }
    int32_t timeout = 0;
    char letter = 0;
    std::vector<int32_t> values;
};

std::string writeText(SERI::IComplexType& object)
{
    std::string data;
    SERI::CStringBufferWriter writer(&data);
    SERI::CObj2StringStreamer streamer(&writer, nullptr);
    streamer.stream(object);
    // Must come before data is used, so that nothing is left behind in the writer. The state is
    // checked with EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    streamer.flush();
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    return data;
}

// The reader works on the caller's characters with an explicit length, so data must live through
// the call. The state is returned, as several tests expect a failure.
int32_t readText(const std::string& data, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(data.data(), static_cast<int>(data.size()));
    SERI::CString2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(object);
    return streamer.getState();
}

} // namespace TextFormatTestHelpers

using namespace TextFormatTestHelpers;

TEST(TextFormat, WritesTheExceptionMessageAsFiveLines)
{
    CMsgEXMThrowException message;
    message.id = 26;
    message.severity = 1;
    message.info = "x";
    const std::string text = writeText(message);
    // The 0 after the class name is the object id. Numbers are followed by a blank, a quoted
    // string is not, and an empty line closes the object.
    EXPECT_EQ(text, "CMsgEXMThrowException 0 \r\n"
                    "  ID=26 \r\n"
                    "  Severity=1 \r\n"
                    "  Info=\"x\"\r\n"
                    "\r\n");
    CMsgEXMThrowException copy;
    ASSERT_EQ(readText(text, copy), SERI::IStreamer::eOk);
    EXPECT_EQ(copy.id, 26);
    EXPECT_EQ(copy.severity, 1);
    EXPECT_EQ(copy.info, "x");
}

TEST(TextFormat, WritesCharactersCollectionsAndNestedObjects)
{
    CTimed timed;
    timed.letter = 'A';
    // A collection puts its count before the equals sign and its items after it, so an empty one
    // ends there. A character stands without quotes.
    EXPECT_EQ(writeText(timed), "CTimed 0 \r\n  Timeout=0 \r\n  Letter=A \r\n  Values 0 =\r\n\r\n");

    SERITest::CTestFactory factory;
    SERITest::CEverything object(&factory);
    object.elements.push_back(std::make_unique<SERITest::CInner>(1, "one"));
    const std::string text = writeText(object);
    EXPECT_NE(text.find("\r\nRaw=NULL\r\n"), std::string::npos) << "nested objects have no indent";
    // The nested object's class name follows the equals sign, and its own attributes sit four
    // blanks deep on the lines after it.
    EXPECT_NE(text.find("\r\nStatic=TEST::CInner\r\n    Value=0 \r\n    Label=\"\"\r\n"),
              std::string::npos);
    EXPECT_NE(
        text.find(
            "  Elements 1 =Element=TEST::CInner\r\n    Value=1 \r\n    Label=\"one\"\r\n\r\n"),
        std::string::npos)
        << text;
}

TEST(TextFormat, EveryAttributeKindRoundTrips)
{
    SERITest::CTestFactory factory;
    SERITest::CEverything original(&factory);
    original.setObjectId(12);
    original.flag = true;
    // A blank is the hard case: a reader that skipped white space here, as it does before numbers,
    // would lose it.
    original.letter = ' ';
    // 200 does not fit a signed byte, -70000 does not fit 16 bits and 3000000000 does not fit a
    // signed 32-bit number, so a wrong width or sign shows up.
    original.byte = 200;
    original.longValue = -70000;
    original.ulongValue = 3000000000u;
    // 0.375 is 3/8, exact in binary, so comparing for equality is sound after the trip.
    original.floatValue = 0.375f;
    original.text = "say \"hi\" \\ bye";
    // The length is given because the first byte is zero and would end a plain C string.
    original.bytes = BTI::CByteArray("\x00\xff\x10", 3);
    original.inner = SERITest::CInner(5, "static");
    // A derived object in the slot: the reader has to create it from the class name in the text,
    // which the dynamic_cast below confirms.
    original.owned = std::make_unique<SERITest::CDerivedInner>();
    original.texts = {"a", "", "c d"};
    original.shorts = {1, 65535};
    original.elements.push_back(std::make_unique<SERITest::CInner>(1, "one"));
    original.simpleMap = {{3, 0.5f}};
    original.complexMap["a"] = std::make_unique<SERITest::CInner>(9, "ay");
    // A late value that comes back right shows that the reader stayed in step through everything
    // before it.
    original.last = 424242;
    const std::string text = writeText(original);

    SERITest::CEverything copy(&factory);
    copy.raw = nullptr;
    ASSERT_EQ(readText(text, copy), SERI::IStreamer::eOk) << text;
    EXPECT_EQ(copy.getObjectId(), 12);
    EXPECT_TRUE(copy.flag);
    EXPECT_EQ(copy.letter, ' ') << "a character is the one right after the equals sign";
    EXPECT_EQ(copy.byte, 200);
    EXPECT_EQ(copy.longValue, -70000);
    EXPECT_EQ(copy.ulongValue, 3000000000u);
    EXPECT_EQ(copy.floatValue, 0.375f);
    EXPECT_EQ(copy.text, original.text);
    EXPECT_EQ(copy.bytes, original.bytes);
    EXPECT_EQ(copy.inner.label, "static");
    EXPECT_NE(dynamic_cast<SERITest::CDerivedInner*>(copy.owned.get()), nullptr);
    EXPECT_EQ(copy.texts, original.texts);
    EXPECT_EQ(copy.shorts, original.shorts);
    ASSERT_EQ(copy.elements.size(), 1u);
    EXPECT_EQ(copy.elements[0]->label, "one");
    EXPECT_EQ(copy.simpleMap, original.simpleMap);
    ASSERT_EQ(copy.complexMap.size(), 1u);
    EXPECT_EQ(copy.complexMap["a"]->value, 9);
    EXPECT_EQ(copy.last, 424242);
}

TEST(TextFormat, ExtraWhiteSpaceBeforeNamesAndNumbersIsAccepted)
{
    CTimed timed;
    // Covers blank lines, a tab, several blanks before a number and items on separate lines.
    // Letter gets its z directly after the equals sign, as white space there would count as the
    // value.
    ASSERT_EQ(readText("\r\n  CTimed   3\r\n\r\n Timeout=  42\r\n\tLetter=z\r\nValues 2 = 7\r\n 8 ",
                       timed),
              SERI::IStreamer::eOk);
    EXPECT_EQ(timed.getObjectId(), 3);
    EXPECT_EQ(timed.timeout, 42);
    EXPECT_EQ(timed.letter, 'z');
    EXPECT_EQ(timed.values, (std::vector<int32_t>{7, 8}));
}

TEST(TextFormat, NamesMustMatchExactly)
{
    struct Case
    {
        const char* what;
        const char* text;
        int32_t state;
    };
    // Two kinds of failure are told apart: wrong content gives eBadFormat, text that runs out
    // gives eReadWriteError. Names are tried both shorter and longer than the real one, and in
    // another case. The count of 2000000000 with a single item behind it must be refused as bad
    // format, as must a negative one.
    const Case cases[] = {
        {"a leading part of the class name",
         "CTime 0 Timeout=1 Letter=a Values 0 =", SERI::IStreamer::eBadFormat},
        {"another class", "COther 0 Timeout=1 Letter=a Values 0 =", SERI::IStreamer::eBadFormat},
        {"a shorter attribute name",
         "CTimed 0 Time=1 Letter=a Values 0 =", SERI::IStreamer::eBadFormat},
        {"a longer attribute name",
         "CTimed 0 Timeouts=1 Letter=a Values 0 =", SERI::IStreamer::eBadFormat},
        {"another character",
         "CTimed 0 TimeOut=1 Letter=a Values 0 =", SERI::IStreamer::eBadFormat},
        {"a leading part of a collection name",
         "CTimed 0 Timeout=1 Letter=a Val 0 =", SERI::IStreamer::eBadFormat},
        {"a count beyond the data", "CTimed 0 Timeout=1 Letter=a Values 2000000000 = 1",
         SERI::IStreamer::eBadFormat},
        {"a negative count", "CTimed 0 Timeout=1 Letter=a Values -2 = 1 2",
         SERI::IStreamer::eBadFormat},
        {"text ends early", "CTimed 0 Timeout=1", SERI::IStreamer::eReadWriteError},
        {"empty text", "", SERI::IStreamer::eReadWriteError},
    };
    for (const Case& c : cases)
    {
        CTimed timed;
        EXPECT_EQ(readText(c.text, timed), c.state) << c.what;
    }
}

TEST(TextFormat, NullAndUnknownNestedObjects)
{
    SERITest::CTestFactory factory;
    SERITest::CEverything object(&factory);
    const std::string text = writeText(object);

    SERITest::CEverything emptied(&factory);
    // Fills the slot first, so that reading NULL has something to clear.
    emptied.owned = std::make_unique<SERITest::CInner>();
    ASSERT_EQ(readText(text, emptied), SERI::IStreamer::eOk);
    EXPECT_EQ(emptied.owned, nullptr) << "NULL empties the slot";

    std::string unknown = text;
    // The 10 characters of Owned=NULL are replaced by a class name that the factory does not know.
    unknown.replace(unknown.find("Owned=NULL"), 10, "Owned=TEST::Nope");
    SERITest::CEverything other(&factory);
    EXPECT_EQ(readText(unknown, other), SERI::IStreamer::eBadFormat);

    std::string staticNull = text;
    const std::size_t at = staticNull.find("Static=TEST::CInner");
    // Replaces everything from the Static line up to Raw=, so the nested object's own attribute
    // lines go too and the text stays well-formed apart from the NULL.
    staticNull.replace(at, staticNull.find("Raw=") - at, "Static=NULL\r\n");
    SERITest::CEverything third(&factory);
    EXPECT_EQ(readText(staticNull, third), SERI::IStreamer::eBadFormat)
        << "a static object cannot be emptied";
}

TEST(TextFormat, EveryTruncationFailsWithoutHarm)
{
    SERITest::CTestFactory factory;
    SERITest::CEverything original(&factory);
    original.text = "t";
    original.texts = {"x", "y"};
    original.elements.push_back(std::make_unique<SERITest::CInner>(1, "one"));
    original.complexMap["k"] = std::make_unique<SERITest::CInner>(2, "two");
    original.last = 77;
    const std::string text = writeText(original);
    // The last value ends with its blank; anything shorter misses part of it.
    const std::size_t complete = text.rfind("77") + 2;
    // If the final 77 starts at position p, complete is p + 2 and the longest part tried has p
    // characters, ending just before the digits. The first part tried is empty.
    for (std::size_t length = 0; length < complete - 1; ++length)
    {
        SERITest::CEverything copy(&factory);
        const std::string part = text.substr(0, length);
        const int32_t state = readText(part, copy);
        // Either sign will do: an error state, or a last value that never arrived. A cut text must
        // not pass for a complete one, and no length may crash the reader.
        EXPECT_TRUE(state != SERI::IStreamer::eOk || copy.last != 77) << "length " << length;
    }
}
