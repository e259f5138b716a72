// The XML object format: the exact text the writer produces, round trips of every attribute
// kind, what the reader accepts from hand-written files, and how it fails on bad input.
#include "SERITestChecks.h"
#include "SERITestClasses.h"

#include "serialisation/BTI/ITypedReader.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace XMLFormatTestHelpers
{

using SERITest::CDerivedInner;
using SERITest::CEverything;
using SERITest::CInner;
using SERITest::CTestFactory;

// Writes the object as a top-level element. The flush comes before the state is taken, so that a
// failure in the last output is still seen, and streamer and writer are gone before the string is
// returned. Pass a null state if the result does not matter.
std::string writeXml(SERI::IComplexType& object, int32_t* state = nullptr)
{
    std::string data;
    {
        SERI::CStringBufferWriter writer(&data);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(object);
        streamer.flush();
        if (state != nullptr)
            *state = streamer.getState();
    }
    return data;
}

// Leaves the reader to the caller, so that its position and isOk() can still be examined after the
// streamer is gone. The object keeps whatever was read before a failure.
int32_t readXmlThrough(BTI::ITypedReader& reader, SERI::IComplexType& object)
{
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(object);
    return streamer.getState();
}

int32_t readXml(const std::string& data, SERI::IComplexType& object)
{
    // The reader works on the characters of data without owning them, which is enough here since
    // it lives no longer than this call.
    SERI::CStringBufferReader reader(data.data(), static_cast<int>(data.size()));
    return readXmlThrough(reader, object);
}

// A text reader behind a plain typed reader: the scanner cannot look at the text in place and
// copies it block by block instead.
class CCopyingReader : public BTI::ITypedReader
{
public:
    // The wrapper passes each call on to m_inner and keeps no position of its own, so results can
    // differ from the in-place path just through the scanner's handling. The string given here
    // must outlive the reader.
    explicit CCopyingReader(const std::string& data)
        : m_inner(data.data(), static_cast<int>(data.size()))
    {
    }
    int getCurrentPos() override { return m_inner.getCurrentPos(); }
    bool isOk() override { return m_inner.isOk(); }
    ITypedReader& read(char& value) override { return m_inner.read(value); }
    ITypedReader& read(BTI::CByteArray& value) override { return m_inner.read(value); }
    ITypedReader& read(uint16_t& value) override { return m_inner.read(value); }
    ITypedReader& read(uint32_t& value) override { return m_inner.read(value); }
    ITypedReader& read(std::string& value) override { return m_inner.read(value); }
    ITypedReader& read(int16_t& value) override { return m_inner.read(value); }
    ITypedReader& read(int32_t& value) override { return m_inner.read(value); }
    ITypedReader& read(float& value) override { return m_inner.read(value); }
    ITypedReader& read(double& value) override { return m_inner.read(value); }
    ITypedReader& read(unsigned char& value) override { return m_inner.read(value); }
    ITypedReader& read(bool& value) override { return m_inner.read(value); }
    int readBytes(void* data, int length) override { return m_inner.readBytes(data, length); }
    int readChars(void* data, int length) override { return m_inner.readChars(data, length); }
    void setCurrentPos(int position) override { m_inner.setCurrentPos(position); }

private:
    SERI::CStringBufferReader m_inner;
};

// Lines joined with CR LF, the line end of the format.
std::string crlf(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text.append(line).append("\r\n");
    return text;
}

bool xmllintAccepts(const std::string& document)
{
    // The process id in the name keeps test programs that run at the same time from overwriting
    // each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("xmlformat_" + std::to_string(::getpid()) + ".xml");
    // The stream is a temporary, closed at the end of this statement, so the document is
    // completely on disk before xmllint opens it.
    std::ofstream(file, std::ios::binary) << document;
    const std::string command = "xmllint --noout " + file.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::filesystem::remove(file);
    // A missing xmllint also gives a nonzero status, so the tool has to be installed for the tests
    // that expect true.
    return status == 0;
}

// Markup characters in the strings, which the writer turns into entities.
void fillEverythingWithMarkup(CEverything& object)
{
    SERITest::fillEverything(object);
    object.byte = 'B';
    // The text ends in a literal "&amp;", whose "&" must itself be escaped; otherwise it would
    // read back as a lone "&". Quotes and backslashes matter as well, because strings stand
    // between quotes in the file.
    object.text = "say \"hi\" \\ <b> & bye &amp;";
    object.optionalFloat = 0.75f;
    // The empty string between two others checks that a collection keeps its empty elements, and
    // "c<d" is the piece a test searches for to see that no raw markup gets through.
    object.texts = {"a", "", "c<d"};
}

// Written as a whole under a plain name: a top-level element name with "::" is not a valid
// name for XML tools that check namespaces.
class CPlainEverything : public CEverything
{
public:
    using CEverything::CEverything;
    SERI_TYPE_NAME("CEverything")
};

// A class with an optional attribute between two mandatory ones and a collection.
class COptional : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("COptional")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        // The order of these calls is the order of the elements in the file. The reader demands
        // it: swapping Last and Numbers in a file is bad format.
        SERI::declare(context, "First", first);
        // An absent element leaves the member untouched instead of setting it to this default. The
        // member's initial value must therefore be the same 1.5, or an object written at its
        // default would read back differently.
        SERI::declareOptional(context, "Maybe", maybe, 1.5f);
        SERI::declare(context, "Numbers", numbers);
        SERI::declare(context, "Last", last);
    }
    int32_t first = 0;
    float maybe = 1.5f;
    std::vector<int32_t> numbers;
    std::string last;
};

} // namespace XMLFormatTestHelpers

using namespace XMLFormatTestHelpers;

TEST(XMLFormat, WritesTheElementFormsExactly)
{
    CTestFactory factory;
    CEverything object(&factory);
    object.setObjectId(3);
    // These two values are the defaults of the optional attributes, chosen so that the writer
    // leaves their elements out.
    object.optionalFlag = true;
    object.optionalFloat = 2.5f;
    object.texts = {};
    object.doubles = {1.0, -0.25};
    int32_t state = 0;
    const std::string text = writeXml(object, &state);
    EXPECT_EQ(state, SERI::IStreamer::eOk);

    // rfind with position 0 can match just at the start, so this checks the beginning of the text
    // without searching the rest. Numbers are followed by a blank, in XML attributes as well as in
    // elements.
    EXPECT_EQ(text.rfind("<TEST::CEverything ID=\"3 \"  VERSION=\"0 \">\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n  <Flag>0 </Flag>\r\n  <Letter>"), std::string::npos);
    // Strings are written between quotes, so an empty one is still visible as "" and differs from
    // an element without content.
    EXPECT_NE(text.find("  <Text>\"\"</Text>\r\n"), std::string::npos);
    // Optional attributes at their defaults are left out.
    EXPECT_EQ(text.find("OptionalFlag"), std::string::npos);
    EXPECT_NE(text.find("  <Static TYPE=\"TEST::CInner\">\r\n    <Value>0 </Value>\r\n"),
              std::string::npos);
    // A null nested object has no line end: the next element follows on its line.
    EXPECT_NE(
        text.find("  <Raw TYPE=\"NULL\"/>  <Owned TYPE=\"NULL\"/>  <Empty TYPE=\"NULL\"/>  <Texts"),
        std::string::npos)
        << text;
    // An empty collection: start tag, a line holding only the indent, end tag.
    EXPECT_NE(text.find("<Texts SIZE=\"0 \">\r\n    \r\n  </Texts>\r\n"), std::string::npos);
    // Numbers of a collection stand on one line at the deeper indent, with six decimals in
    // exponent form and a blank after each, the last included.
    EXPECT_NE(
        text.find("<Doubles SIZE=\"2 \">\r\n    1.000000e+00 -2.500000e-01 \r\n  </Doubles>\r\n"),
        std::string::npos);
    EXPECT_NE(text.find("  <Last>0 </Last>\r\n</TEST::CEverything>\r\n"), std::string::npos);
}

// Names longer than the writer's markup buffer, and a string longer than its text buffer full
// of characters that need escaping, go out whole and read back.
class CLongNames : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("TEST::CLongNames")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        // Only the pointer to the name's characters is passed, so the string behind it must stay
        // alive; as a static member, kName does so until the program ends.
        SERI::declare(context, kName.c_str(), value);
        SERI::declare(context, "Text", text);
    }
    static inline const std::string kName = "Long" + std::string(300, 'N');
    int32_t value = 0;
    std::string text;
};

TEST(XMLFormat, LongNamesAndLongEscapedStringsAreWrittenWhole)
{
    CLongNames original;
    original.value = -17;
    // The literal has four characters: a, a backslash, a quote and b. 700 steps repeat it 175
    // times, which gives 350 characters that are a backslash or a quote, spread over the whole
    // length so that some fall near any buffer boundary.
    for (int i = 0; i < 700; ++i)
        original.text += "a\\\"b"[i % 4];
    const std::string text = writeXml(original);
    EXPECT_NE(text.find("  <" + CLongNames::kName + ">-17 </" + CLongNames::kName + ">\r\n"),
              std::string::npos)
        << text;
    CLongNames copy;
    ASSERT_EQ(readXml(text, copy), SERI::IStreamer::eOk) << text;
    EXPECT_EQ(copy.value, -17);
    EXPECT_EQ(copy.text, original.text);
}

// The writer holds an element's closing markup until the next value: what an object's own write
// does between its attributes (a flush, raw characters) still meets the markup before it.
class CRawBetween : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("TEST::CRawBetween")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "First", first);
        SERI::declare(context, "Second", second);
    }
    // Replaces the default writing of the attributes, so it has to serialize both itself, in the
    // order and under the names declared above; the reader goes by those declarations.
    void write(SERI::IOutputStreamer& streamer) override
    {
        SERI::CSimpleAttribute<int32_t> firstAttribute("First", &first);
        streamer.getContext().serialize(firstAttribute);
        // The 10 is the length of the comment text without a terminator. The flush behind it makes
        // the position that is read next count these characters too.
        streamer.writeChars("<!--raw-->", 10);
        streamer.flush();
        positionAfterRaw = streamer.getCurrentPos();
        SERI::CSimpleAttribute<int32_t> secondAttribute("Second", &second);
        streamer.getContext().serialize(secondAttribute);
        streamer.flush();
        positionAfterSecond = streamer.getCurrentPos();
    }
    int32_t first = 1;
    int32_t second = 2;
    int positionAfterRaw = -1;
    int positionAfterSecond = -1;
};

TEST(XMLFormat, WhatAnObjectWritesBetweenItsAttributesKeepsItsPlace)
{
    CRawBetween object;
    const std::string text = writeXml(object);
    // The raw text starts at the beginning of a line because indentation belongs to the element
    // that follows. It brings no line end, so Second comes on the same line behind its two blanks.
    EXPECT_EQ(text, "<TEST::CRawBetween ID=\"0 \"  VERSION=\"0 \">\r\n"
                    "  <First>1 </First>\r\n"
                    "<!--raw-->  <Second>2 </Second>\r\n"
                    "</TEST::CRawBetween>\r\n");
    // Both positions are checked against the finished text. The first lies right behind the ten
    // raw characters; the second is where the object's end tag starts, so the line end after
    // Second was already out at that flush.
    EXPECT_EQ(object.positionAfterRaw, static_cast<int>(text.find("<!--raw-->")) + 10);
    EXPECT_EQ(object.positionAfterSecond, static_cast<int>(text.find("</TEST::CRawBetween>")));
}

TEST(XMLFormat, EveryAttributeKindRoundTripsAndTheFileIsWellFormed)
{
    CTestFactory factory;
    CPlainEverything original(&factory);
    fillEverythingWithMarkup(original);
    const std::string text = writeXml(original);
    EXPECT_EQ(text.find("c<d"), std::string::npos) << "markup characters in strings are entities";
    EXPECT_TRUE(xmllintAccepts(text)) << text;

    // Reads into a new object, so that a value the reader skipped would show up as a difference
    // instead of being left over from the original.
    CPlainEverything copy(&factory);
    ASSERT_EQ(readXml(text, copy), SERI::IStreamer::eOk) << text;
    EXPECT_EQ(copy.byte, 'B');
    EXPECT_EQ(copy.optionalFloat, 0.75f);
    SERITest::expectEverythingReadBack(copy, original);
}

TEST(XMLFormat, CharacterValuesThatAreMarkupOrNotAsciiAreEscapedAndReadBack)
{
    CTestFactory factory;
    // Covers markup characters, a blank that must not be trimmed away as spacing, a plain letter
    // and three values above 127, which are written as numeric references.
    for (const char value : {'<', '&', '>', '"', ' ', 'a', '\xe9', '\xff', '\x80'})
    {
        CPlainEverything object(&factory);
        object.letter = value;
        // Plain char may be signed: '\xe9' is then -23, and the cast turns it into 233, the number
        // expected in the reference.
        object.byte = static_cast<unsigned char>(value);
        const std::string text = writeXml(object);
        EXPECT_TRUE(xmllintAccepts(text)) << text;
        CPlainEverything copy(&factory);
        ASSERT_EQ(readXml(text, copy), SERI::IStreamer::eOk) << text;
        EXPECT_EQ(copy.letter, value) << text;
        EXPECT_EQ(copy.byte, static_cast<unsigned char>(value)) << text;
    }
    CPlainEverything object(&factory);
    object.letter = '&';
    object.byte = 0xe9;
    std::string text = writeXml(object);
    // 0xe9 is 14 * 16 + 9 = 233. These two assertions also guard the replacements below, which
    // rely on both spellings being present.
    ASSERT_NE(text.find("<Letter>&amp;</Letter>"), std::string::npos) << text;
    ASSERT_NE(text.find("<Byte>&#233;</Byte>"), std::string::npos) << text;
    // A lone "&" in a hand-written file stands for itself; a hexadecimal reference is read too.
    text.replace(text.find("&amp;"), 5, "&");
    text.replace(text.find("&#233;"), 6, "&#xE9;");
    CPlainEverything copy(&factory);
    ASSERT_EQ(readXml(text, copy), SERI::IStreamer::eOk) << text;
    EXPECT_EQ(copy.letter, '&');
    EXPECT_EQ(copy.byte, 0xe9);
}

TEST(XMLFormat, HandWrittenVariantsAreRead)
{
    struct Case
    {
        const char* what;
        std::string text;
    };
    // None of the texts holds a Maybe element, so its check covers an absent optional attribute in
    // each variant too. Names match without regard to case, either kind of quote is accepted, and
    // blanks may stand around names and the equals sign.
    const Case cases[] = {
        {"as written", crlf({"<COptional ID=\"4 \"  VERSION=\"0 \">", "  <First>12 </First>",
                             "  <Numbers SIZE=\"2 \">", "    5 6 ", "  </Numbers>",
                             "  <Last>\"end\"</Last>", "</COptional>"})},
        {"lower-case names, single quotes",
         "<coptional id='4'><first>12</first><numbers size='2'>5 "
         "6</numbers><last>\"end\"</last></coptional>"},
        {"comments before start tags",
         "<!-- head --><COptional ID=\"4\">\n<!-- a --> <First>12</First><!-- b -->\n"
         "<Numbers SIZE=\"2\"> 5 6 </Numbers>\t<Last>\"end\"</Last></COptional>"},
        {"blanks inside tags",
         "< COptional  ID = \"4\" >< First >12</ First >< Numbers SIZE=\"2\" >5 6"
         "</Numbers ><Last>\"end\"</Last ></COptional >"},
        {"unknown XML attributes ignored",
         "<COptional ID=\"4\" extra=\"x\"><First note='n'>12</First>"
         "<Numbers SIZE=\"2\">5 6</Numbers><Last>\"end\"</Last></COptional>"},
    };
    for (const Case& c : cases)
    {
        // A new object for each variant, so that values read from the previous text cannot make
        // this one pass.
        COptional object;
        EXPECT_EQ(readXml(c.text, object), SERI::IStreamer::eOk) << c.what;
        EXPECT_EQ(object.getObjectId(), 4) << c.what;
        EXPECT_EQ(object.first, 12) << c.what;
        EXPECT_EQ(object.maybe, 1.5f) << c.what;
        EXPECT_EQ(object.numbers, (std::vector<int32_t>{5, 6})) << c.what;
        EXPECT_EQ(object.last, "end") << c.what;
    }
}

TEST(XMLFormat, SelfClosingElementsLeaveValuesAndCreateObjectsWithoutReadingThem)
{
    CTestFactory factory;
    CEverything object(&factory);
    object.longValue = 99;
    // The pointer is kept separately because the read overwrites object.raw with null; without it
    // the object could no longer be deleted.
    auto* held = new CInner(1, "held");
    object.raw = held;
    const std::string text =
        "<TEST::CEverything ID=\"1\"><Flag>1</Flag><Letter>x</Letter><Byte>y</Byte><Short>1</Short>"
        "<UShort>2</UShort><Long/><ULong>3</ULong><Float>1</Float><Double>2</Double><Text>\"t\"</"
        "Text>"
        "<Bytes>\"\"</Bytes><Static TYPE=\"anything\"><Value>3</Value><Label>\"s\"</Label></Static>"
        "<Raw TYPE=\"NULL\"/><Owned TYPE=\"TEST::CDerivedInner\"/><Empty TYPE=\"NULL\"/>"
        "<Texts SIZE=\"0\"/><Doubles SIZE=\"0\"></Doubles><Shorts SIZE=\"0\"/><Elements "
        "SIZE=\"0\"/>"
        "<RawElements SIZE=\"0\"/><SimpleMap SIZE=\"0\"/><ComplexMap SIZE=\"0\"/><Last>5</Last>"
        "</TEST::CEverything>";
    ASSERT_EQ(readXml(text, object), SERI::IStreamer::eOk);
    EXPECT_EQ(object.longValue, 99) << "a self-closing simple element keeps the value";
    EXPECT_EQ(object.inner.label, "s") << "a static nested object takes any TYPE but NULL";
    EXPECT_EQ(object.raw, nullptr) << "TYPE NULL empties the slot";
    delete held; // the reader does not destroy what the slot held
    // A self-closing element with a TYPE still makes the factory create an object of that class,
    // here a derived one. As nothing is read into it, its value is the 0 it was created with.
    ASSERT_NE(dynamic_cast<CDerivedInner*>(object.owned.get()), nullptr);
    EXPECT_EQ(object.owned->value, 0);
    EXPECT_EQ(object.last, 5);
}

TEST(XMLFormat, AnAliasOnASimpleElementAddsABoundCopy)
{
    COptional object;
    const std::string text =
        "<COptional ID=\"1\"><First ALIAS=\"count\"/><Maybe alias='m'>2.5</Maybe>"
        "<Numbers SIZE=\"0\"/><Last>\"\"</Last></COptional>";
    // The streamer is set up here and not through readXml() because the aliases are held by the
    // streamer and have to be looked at while it exists.
    SERI::CStringBufferReader input(text.data(), static_cast<int>(text.size()));
    SERI::CXML2ObjStreamer streamer(&input, nullptr);
    streamer.stream(object);
    ASSERT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    auto& aliases = streamer.getAliasList();
    // First and Maybe carry an alias, Numbers and Last do not, so there are two entries, in file
    // order. The self-closing First counts although no value is read for it, and the lower-case
    // spelling of ALIAS works too.
    ASSERT_EQ(aliases.size(), 2u);
    EXPECT_STREQ(aliases[0]->getName(), "First");
    EXPECT_EQ(aliases[0]->getAlias(), "count");
    EXPECT_EQ(aliases[1]->getAlias(), "m");
    EXPECT_EQ(object.maybe, 2.5f);
}

TEST(XMLFormat, AMissingOptionalElementConsumesNothing)
{
    COptional object;
    // 9 is neither the declared default of 1.5 nor anything in the text, so the check below can
    // tell a kept value from one reset to the default.
    object.maybe = 9;
    // When the reader looks for Maybe it meets a comment and the start tag of Numbers. It must
    // leave that tag unread, or the mandatory Numbers would then be missing.
    ASSERT_EQ(
        readXml("<COptional ID=\"1\"><First>1</First><!-- x --><Numbers SIZE=\"1\">4</Numbers>"
                "<Last>\"z\"</Last></COptional>",
                object),
        SERI::IStreamer::eOk);
    EXPECT_EQ(object.maybe, 9.0f) << "an absent optional attribute keeps its value";
    EXPECT_EQ(object.numbers, std::vector<int32_t>{4});
    EXPECT_EQ(object.last, "z");
}

TEST(XMLFormat, BadInputIsAnErrorState)
{
    struct Case
    {
        const char* what;
        const char* text;
        int32_t state;
    };
    // Limits are tried one step beyond: 65536 is the first id that does not fit 16 bits, and
    // 4294967296 is 2 to the power of 32. A SIZE far larger than the data must end in an error
    // like any other. Comments may stand before start tags but not before end tags, and an empty
    // input counts as a read error, not as bad format.
    const Case cases[] = {
        {"missing mandatory element",
         "<COptional ID=\"1\"><Numbers SIZE=\"0\"/><Last>\"z\"</Last></COptional>",
         SERI::IStreamer::eBadFormat},
        {"elements out of order",
         "<COptional ID=\"1\"><First>1</First><Last>\"z\"</Last><Numbers SIZE=\"0\"/></COptional>",
         SERI::IStreamer::eBadFormat},
        {"another class", "<CMandatory ID=\"1\"><First>1</First></CMandatory>",
         SERI::IStreamer::eBadFormat},
        {"a prefix of the class name", "<COpt ID=\"1\"></COpt>", SERI::IStreamer::eBadFormat},
        {"no ID", "<COptional><First>1</First><Numbers SIZE=\"0\"/><Last>\"\"</Last></COptional>",
         SERI::IStreamer::eBadFormat},
        {"wrong end tag", "<COptional ID=\"1\"><First>1</Last>", SERI::IStreamer::eBadFormat},
        {"comment before an end tag",
         "<COptional ID=\"1\"><First>1<!-- c --></First><Numbers "
         "SIZE=\"0\"/><Last>\"\"</Last></COptional>",
         SERI::IStreamer::eBadFormat},
        {"XML attribute twice", "<COptional ID=\"1\" ID=\"2\">", SERI::IStreamer::eBadFormat},
        {"XML attribute without value", "<COptional ID>", SERI::IStreamer::eBadFormat},
        {"collection without SIZE",
         "<COptional ID=\"1\"><First>1</First><Numbers>1</Numbers><Last>\"\"</Last></COptional>",
         SERI::IStreamer::eBadFormat},
        {"SIZE beyond the data",
         "<COptional ID=\"1\"><First>1</First><Numbers SIZE=\"2000000000\">1</Numbers></COptional>",
         SERI::IStreamer::eBadFormat},
        {"negative SIZE",
         "<COptional ID=\"1\"><First>1</First><Numbers SIZE=\"-3\"></Numbers></COptional>",
         SERI::IStreamer::eBadFormat},
        // Its end tag does not follow: a fault of the data, not of reading it.
        {"number that is none", "<COptional ID=\"1\"><First>abc</First></COptional>",
         SERI::IStreamer::eBadFormat},
        {"number beyond its type", "<COptional ID=\"1\"><First>4294967296</First></COptional>",
         SERI::IStreamer::eBadFormat},
        {"object id beyond 16 bits", "<COptional ID=\"65536\"></COptional>",
         SERI::IStreamer::eBadFormat},
        {"unclosed comment", "<!-- <COptional ID=\"1\">", SERI::IStreamer::eBadFormat},
        {"empty input", "", SERI::IStreamer::eReadWriteError},
    };
    for (const Case& c : cases)
    {
        COptional object;
        EXPECT_EQ(readXml(c.text, object), c.state) << c.what;
    }
}

TEST(XMLFormat, NestedObjectsAreNeverOptionalAndUnknownClassesFail)
{
    CTestFactory factory;
    CEverything object(&factory);
    const std::string good = writeXml(object);
    std::string unknown = good;
    // 20 is the length of the Owned element being replaced. The untouched object has a null Owned,
    // which is why it appears in this self-closing form.
    unknown.replace(unknown.find("<Owned TYPE=\"NULL\"/>"), 20, "<Owned TYPE=\"TEST::Nope\"/>");
    EXPECT_EQ(readXml(unknown, object), SERI::IStreamer::eBadFormat);
    std::string missing = good;
    // Without this element the reader finds Empty where Owned is due. An optional attribute would
    // be passed over at this point; a nested object is an error instead.
    missing.erase(missing.find("<Owned TYPE=\"NULL\"/>"), 20);
    CEverything other(&factory);
    EXPECT_EQ(readXml(missing, other), SERI::IStreamer::eBadFormat);
    std::string staticNull = good;
    const std::size_t at = staticNull.find("<Static TYPE=\"TEST::CInner\">");
    // Replaces the whole Static element, content and end tag included; the 9 is the length of
    // "</Static>". What remains is well formed, so the failure comes from the NULL type alone.
    staticNull.replace(at, staticNull.find("</Static>") + 9 - at, "<Static TYPE=\"NULL\"/>");
    CEverything third(&factory);
    EXPECT_EQ(readXml(staticNull, third), SERI::IStreamer::eBadFormat)
        << "a static object cannot be emptied";
}

TEST(XMLFormat, EveryTruncationOfAFileFailsWithoutHarm)
{
    CTestFactory factory;
    CEverything original(&factory);
    fillEverythingWithMarkup(original);
    const std::string text = writeXml(original);
    // The last element's end tag ends at the last ">"; everything shorter is incomplete.
    const std::size_t complete = text.rfind('>') + 1;
    // The final line end is left out of the range, because a text that ends right at the last ">"
    // is already complete. The cuts fall inside tags, quotes, entities and numbers alike.
    for (std::size_t length = 0; length < complete; ++length)
    {
        const std::string part = text.substr(0, length);
        CEverything copy(&factory);
        // Just the absence of eOk is required, since the state depends on where the cut falls:
        // nothing at all is a read error, other pieces may be bad format.
        EXPECT_NE(readXml(part, copy), SERI::IStreamer::eOk) << "length " << length;
    }
}

TEST(XMLFormat, ScanningInPlaceAndThroughCopiedBlocksAgree)
{
    // Whole, cut at every length, and hand-written forms: same state, same position, same values.
    CTestFactory factory;
    CEverything original(&factory);
    fillEverythingWithMarkup(original);
    const std::string whole = writeXml(original);
    std::vector<std::string> everything;
    // The upper bound is inclusive, so the last entry is the whole text and the comparison covers
    // a successful read as well.
    for (std::size_t length = 0; length <= whole.size(); ++length)
        everything.push_back(whole.substr(0, length));
    std::string commented = whole;
    // Two of the comments come before start tags, where they are allowed, and two before end tags,
    // where they are not. The read must therefore fail, and both ways of scanning must fail at the
    // same place.
    for (const char* name : {"<Flag>", "</Short>", "<ULong>", "</Texts>"})
        commented.replace(commented.find(name), 0, "<!-- note --> ");
    everything.push_back(commented);
    const std::vector<std::string> optional = {
        "<coptional id='4'><first >12</FIRST><!-- - --><numbers size='2'>5 6</numbers >"
        "< last alias=\"l\" >\"end\"</ last></coptional >",
        "<COptional ID=\"4\"><First/><Numbers SIZE=\"0\"/><Last/></COptional>",
        "<COptional ID=\"4\"><First>1</First ><Maybe>2</Maybe><!-- x -",
    };
    // Takes two objects in the same initial state and reads the same text into each, one through a
    // reader that lets the scanner look at the text directly, one through the copying wrapper.
    auto agree = [](const std::string& text, SERI::IComplexType& inPlace,
                    SERI::IComplexType& copied) {
        SERI::CStringBufferReader lending(text.data(), static_cast<int>(text.size()));
        CCopyingReader copying(text);
        EXPECT_EQ(readXmlThrough(lending, inPlace), readXmlThrough(copying, copied)) << text;
        // Writing both objects out again compares all their attributes at once, including what was
        // read before a failure.
        EXPECT_EQ(writeXml(inPlace), writeXml(copied)) << text;
        // The copying scan takes in whole blocks, so it must set the reader back to the end of
        // what it really used; a reader left too far on would show here.
        EXPECT_EQ(lending.getCurrentPos(), copying.getCurrentPos()) << text;
        EXPECT_EQ(lending.isOk(), copying.isOk()) << text;
    };
    for (const std::string& text : everything)
    {
        // New objects for each text, because agree() changes both and they must start out equal.
        CEverything inPlace(&factory);
        CEverything copied(&factory);
        agree(text, inPlace, copied);
    }
    for (const std::string& text : optional)
    {
        COptional inPlace;
        COptional copied;
        agree(text, inPlace, copied);
    }
}

TEST(XMLFormat, ScannerNamesAndNumbers)
{
    // Names are compared over their full length and without regard to case; a prefix fails
    // whichever of the two is the shorter.
    EXPECT_TRUE(SERI::CXmlScanner::namesMatch("SubsystemConfiguration", "subsystemconfiguration"));
    EXPECT_FALSE(SERI::CXmlScanner::namesMatch("Subsystem", "SubsystemConfiguration"));
    EXPECT_FALSE(
        SERI::CXmlScanner::namesMatch("SubsystemConfigurationX", "SubsystemConfiguration"));
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "-7x" gives -7 and "x" gives 0. A number too large for 32 bits ends at the largest value,
    // 2147483647, instead of wrapping around.
    EXPECT_EQ(SERI::CXmlScanner::toNumber(" 12 "), 12);
    EXPECT_EQ(SERI::CXmlScanner::toNumber("-7x"), -7);
    EXPECT_EQ(SERI::CXmlScanner::toNumber("x"), 0);
    EXPECT_EQ(SERI::CXmlScanner::toNumber("99999999999"), INT32_MAX);
}

// Start tags in many spellings give the same answer, attributes and end position whether the
// scanner looks at the text in place (where the writer's spellings take a short cut) or copies
// it through the general scan.
TEST(XMLFormat, StartTagsInPlaceAgreeWithTheGeneralScan)
{
    // Besides the writer's own forms there are small departures from them: single quotes, blanks
    // around "=", no blank between attributes, a repeated attribute, an unclosed value, a longer
    // name, an end tag instead of a start tag, and text that stops right after the tag.
    const struct
    {
        const char* text;
        const char* name;
    } cases[] = {
        {"\r\n      <Element TYPE=\"Action\">\r\n<X>", "Element"},
        {"<Property TYPE=\"NULL\"/>  </Element>", "Property"},
        {"<Pattern ID=\"1 \"  VERSION=\"2 \">x", "Pattern"},
        {"<Pattern ID='1'>x", "Pattern"},
        {"<Pattern ID = \"1\">x", "Pattern"},
        {"<Pattern ID=\"1\"VERSION=\"2\">x", "Pattern"},
        {"<Pattern ID=\"1\" / >x", "Pattern"},
        {"<Pattern ID=\"1\" id=\"2\">x", "Pattern"},
        {"<Pattern ID=\"1>x", "Pattern"},
        {"<pattern ID=\"1\">x", "Pattern"},
        {"<PatternX ID=\"1\">x", "Pattern"},
        {"<!-- note --><Pattern ID=\"1\">x", "Pattern"},
        {"                    <X>1</X>", "X"},
        {"  </Element>\r\n", "FFX"},
        {"  </Element>", "Element"},
        {"<X/>", "X"},
        {"<X ID=\"1\">", "X"},
    };
    for (const auto& testCase : cases)
    {
        const std::string text = testCase.text;
        // Each scanner gets a reader of its own over the same text, so that one scan cannot move
        // the other's position.
        SERI::CStringBufferReader inPlace(text.data(), static_cast<int>(text.size()));
        CCopyingReader copied(text);
        SERI::CXmlScanner inPlaceScanner(inPlace);
        SERI::CXmlScanner copyingScanner(copied);
        SERI::CXmlScanner::CAttributes inPlaceAttributes;
        SERI::CXmlScanner::CAttributes copiedAttributes;
        bool inPlaceClosed = false;
        bool copiedClosed = false;
        const bool inPlaceMatch =
            inPlaceScanner.expectStartTag(testCase.name, inPlaceAttributes, inPlaceClosed);
        const bool copiedMatch =
            copyingScanner.expectStartTag(testCase.name, copiedAttributes, copiedClosed);
        EXPECT_EQ(inPlaceMatch, copiedMatch) << text;
        // Checked before the mismatch cases are left out: after a refused tag the caller may try
        // the next name from this position, so it has to agree there as well.
        EXPECT_EQ(inPlace.getCurrentPos(), copied.getCurrentPos()) << text;
        // After a refused tag the attributes and the closed flag are not compared. If just one
        // scanner matched, the expectation above has already reported it.
        if (!inPlaceMatch || !copiedMatch)
            continue;
        EXPECT_EQ(inPlaceClosed, copiedClosed) << text;
        for (const char* attribute : {"TYPE", "ID", "VERSION"})
        {
            const std::string* own = inPlaceAttributes.find(attribute);
            const std::string* general = copiedAttributes.find(attribute);
            // find() gives null for an attribute the tag does not have. This has to stop the test
            // on a difference, because the comparison below checks one pointer and dereferences
            // both.
            ASSERT_EQ(own == nullptr, general == nullptr) << text << " " << attribute;
            if (own != nullptr)
            {
                EXPECT_EQ(*own, *general) << text << " " << attribute;
            }
        }
    }
}
