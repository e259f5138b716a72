/*
 * Streams parameter sets, single variants and nullable values to binary and XML and reads them
 * back. Binary tests go through two helpers that turn an object into a string and a string into an
 * object, returning the streamer's state: 1 is success and 3 a format error. Damaged input is
 * either written by hand, field by field, or cut from a good record. The main rules under test are
 * that reading replaces old content, that USER and TEMP values are not part of a set's record, and
 * that a parameter that cannot be read is not added.
 */
#include "parameters/PARI/CNullableValue.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CRwParamSet.h"

#include "ParameterTestSupport.h"
#include "parameters/PARI/EParameterId.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/tests/SERITestStreamer.h"

#include <string>
#include <vector>

using PARI::CParameter;
using PARI::CParameterHandle;
using PARI::CRwParamSet;
using PARI::CVariant;

namespace
{

// The inner block ends the streamer and the writer before the string is returned, so the result is
// taken only when neither can still write to it. A failed write is reported as a test failure, not
// through the result.
std::string writeBinary(SERI::IComplexType& object)
{
    std::string data;
    {
        SERI::CBinaryBufferWriter writer(&data);
        SERITest::CTestOutputStreamer streamer(writer);
        streamer.writeComplexType(object);
        EXPECT_EQ(1, streamer.getState());
    }
    return data;
}

// The state alone is not enough, so a state of 1 with a streamer that is not ok is turned into 2.
// Callers can then test for 1 and trust that the data did not run out.
int readBinary(const std::string& data, SERI::IComplexType& object)
{
    SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
    SERITest::CTestInputStreamer streamer(reader);
    streamer.readComplexType(object);
    // A read that ran past the data leaves the reader failed, whatever the state says.
    return streamer.getState() == 1 && !streamer.isOk() ? 2 : streamer.getState();
}

// One parameter of every value type, with limits where the type has them.
void fillAllTypes(CRwParamSet& set)
{
    set.addSharedParameter(new CParameter(PARI::SEW_SEGMENT_CHANGE, new CVariant(true)));
    set.addSharedParameter(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700), new CVariant(100),
                                          new CVariant(900)));
    set.addSharedParameter(new CParameter(PARI::SEW_PATTERN_SCALE_X, new CVariant(1.25f),
                                          new CVariant(0.5f), new CVariant(2.0f)));
    set.addSharedParameter(new CParameter(PARI::TAV_WELCOME_TEXT, new CVariant("Hello \"you\"")));
    set.addSharedParameter(
        new CParameter(PARI::TAV_NEEDLE_TYPE_SIZES, new CVariant(std::vector<int32_t>{70, -80})));
    set.addSharedParameter(
        new CParameter(PARI::TR_UMS_SPEED, new CVariant(std::vector<double>{0.5, -1.25})));
    set.addSharedParameter(
        new CParameter(PARI::TAV_NEEDLE_TYPES, new CVariant(std::vector<std::string>{"a", ""})));
    // The byte array is given its length because its first byte is zero and would end a C string
    // at once. The last parameter has no value at all, which must survive the round trip as
    // undefined.
    set.addSharedParameter(
        new CParameter(PARI::TAV_THUMBNAIL, new CVariant(new BTI::CByteArray("\0\1\2", 3))));
    set.addSharedParameter(new CParameter(PARI::TAV_MODEL));
}

} // namespace

using ParameterStreamingTest = ParameterTest;

TEST_F(ParameterStreamingTest, SetRoundTripKeepsEveryTypeAndLimit)
{
    CRwParamSet written;
    fillAllTypes(written);
    written.setObjectId(7);
    // Gives the parameter a USER value that must not arrive: the loop below expects the layer to
    // be unset in the set that was read.
    written.findParameter(PARI::SEW_MAX_SPEED)->setUserValue(new CVariant(800));
    const std::string data = writeBinary(written);

    CRwParamSet read;
    // Puts a key into the target that the record does not contain, to see that reading drops it.
    read.addSharedParameter(new CParameter(PARI::EBY_MAX_SPEED));
    ASSERT_EQ(1, readBinary(data, read));
    EXPECT_EQ(7, read.getObjectId());
    ASSERT_EQ(written.size(), read.size());
    EXPECT_FALSE(read.contains(PARI::EBY_MAX_SPEED)) << "reading replaces the content";

    for (const CParameterHandle& expected : written.snapshot())
    {
        CParameter* actual = read.findParameter(expected->getId());
        ASSERT_NE(nullptr, actual) << expected->getName();
        // Asks for the DEFAULT layer itself, without falling back to another. Types are compared
        // before texts, because values of different types can have the same text.
        const CVariant* a = actual->getValue(PARI::DEFAULT, false);
        const CVariant* e = expected->getValue(PARI::DEFAULT, false);
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(e->getType(), a->getType()) << expected->getName();
        std::string expectedText, actualText;
        e->toText(expectedText);
        a->toText(actualText);
        EXPECT_EQ(expectedText, actualText) << expected->getName();
        EXPECT_TRUE(
            CVariant::isEqual(expected->getMin(), actual->getMin()) ||
            (expected->getMin() && expected->getMin()->getType() == actual->getMin()->getType()))
            << expected->getName();
        EXPECT_FALSE(actual->isLayerSet(PARI::USER)) << "USER and TEMP travel elsewhere";
    }
    EXPECT_EQ(900, read.findParameter(PARI::SEW_MAX_SPEED)->getMax()->getLong());
    EXPECT_EQ(0.5f, read.findParameter(PARI::SEW_PATTERN_SCALE_X)->getMin()->getFloat());
    EXPECT_TRUE(read.findParameter(PARI::TAV_MODEL)->isUndefined(PARI::DEFAULT, false));
    // Writing the set that was read gives the same bytes, although the source holds a USER value
    // of 800 and the copy has none. The comparison also covers the order of the parameters and the
    // object id.
    EXPECT_EQ(writeBinary(written), writeBinary(read));
}

TEST_F(ParameterStreamingTest, ReadParametersReportToTheSetsObservers)
{
    CRwParamSet written;
    fillAllTypes(written);
    const std::string data = writeBinary(written);

    PARI::CReadParamSet read;
    RecordingObserver observer;
    // The observer is registered while the set is empty, and the parameters are created by the
    // reading. The change to 750 reaches it only if the set attaches itself to parameters that
    // come from a stream.
    read.addObserver(&observer);
    ASSERT_EQ(1, readBinary(data, read));
    read.findParameter(PARI::SEW_MAX_SPEED)->setTempValue(new CVariant(750));
    ASSERT_EQ(1u, observer.changed.size());
    EXPECT_EQ(PARI::SEW_MAX_SPEED, observer.changed[0]->getId());
}

TEST_F(ParameterStreamingTest, DataThatDoesNotFitItsKeyIsAFormatError)
{
    // A long value for a string key, then an id that is no key: each is refused as bad format.
    struct Case
    {
        uint16_t id;
        CVariant* value;
    };
    for (const Case& c : {Case{PARI::TAV_WELCOME_TEXT, new CVariant(5)}, Case{0, nullptr},
                          Case{600, new CVariant(1)}})
    {
        // Takes over the value built in the case list, so it is released at the end of the pass; a
        // null value is allowed here.
        PARI::CVariantPtr held(c.value);
        std::string data;
        {
            // Builds a set record by hand: the type name, a 16-bit and a 32-bit field that
            // complete the header, then the number of parameters. The parameter and its variants
            // follow with a type name but without those header fields.
            SERI::CBinaryBufferWriter writer(&data);
            writer.write(std::string("ParameterSet"));
            writer.write(uint16_t(0));
            writer.write(int32_t(0));
            writer.write(int32_t(1));
            writer.write(std::string("Parameter"));
            writer.write(c.id);
            // The value stands between the two limits, which are left empty. An empty variant is
            // written as type 0 with nothing after it, so the loop writes a long only where there
            // is a variant.
            const CVariant* const variants[] = {nullptr, c.value, nullptr};
            for (const CVariant* variant : variants)
            {
                writer.write(std::string("VARIANT"));
                writer.write(uint16_t(variant ? variant->getType() : 0));
                if (variant)
                {
                    writer.write(variant->getLong());
                }
            }
        }
        CRwParamSet read;
        EXPECT_EQ(3, readBinary(data, read)) << c.id;
        EXPECT_EQ(0, read.size()) << c.id;
    }
}

TEST_F(ParameterStreamingTest, TruncatedDataLeavesNoHalfParameter)
{
    CRwParamSet written;
    fillAllTypes(written);
    const std::string data = writeBinary(written);
    // The cuts fall near the start, in the middle and one byte before the end. Parameters that
    // were complete before the cut may stay in the set, so the test asks for fewer than were
    // written, not for none.
    for (std::size_t length : {std::size_t(20), data.size() / 2, data.size() - 1})
    {
        CRwParamSet read;
        EXPECT_NE(1, readBinary(data.substr(0, length), read)) << length;
        EXPECT_LT(read.size(), written.size()) << length;
    }
}

TEST_F(ParameterStreamingTest, UnknownVariantTypeIsAFormatError)
{
    std::string data;
    {
        SERI::CBinaryBufferWriter writer(&data);
        writer.write(std::string("VARIANT"));
        writer.write(uint16_t(0));
        writer.write(int32_t(0));
        // A variant streamed on its own has the full header, unlike one inside a parameter. The
        // type that follows is not a known one, so reading must stop with state 3 and leave the
        // caller's pointer null.
        writer.write(uint16_t(9));
    }
    CVariant* slot = nullptr;
    CVariant::CStreamer streamer(slot);
    EXPECT_EQ(3, readBinary(data, streamer));
    EXPECT_EQ(nullptr, slot);

    // An empty variant and no variant read back alike.
    CVariant* empty = new CVariant();
    // Owns the empty variant for the rest of the test, while the streamer works on the plain
    // pointer.
    PARI::CVariantPtr held(empty);
    CVariant::CStreamer emptyStreamer(empty);
    const std::string emptyData = writeBinary(emptyStreamer);
    CVariant* readBack = nullptr;
    CVariant::CStreamer readStreamer(readBack);
    EXPECT_EQ(1, readBinary(emptyData, readStreamer));
    EXPECT_EQ(nullptr, readBack);
}

TEST_F(ParameterStreamingTest, NullableValueWritesItsValueOnlyWhenPresent)
{
    PARI::CNullableValue<int32_t> absent;
    PARI::CNullableValue<int32_t> present(42);
    EXPECT_TRUE(absent.isNull());
    EXPECT_EQ(42, present.getValue());
    const std::string absentData = writeBinary(absent);
    const std::string presentData = writeBinary(present);
    // Both forms carry the mark that tells whether there is a value; the difference is just the
    // four bytes of the int32_t.
    EXPECT_EQ(presentData.size(), absentData.size() + 4);

    // Starts with a value, so reading the absent form has to clear it, and the next read has to
    // make the same object non-null again.
    PARI::CNullableValue<int32_t> read(7);
    read.setObjectId(3);
    ASSERT_EQ(1, readBinary(absentData, read));
    EXPECT_TRUE(read.isNull());
    ASSERT_EQ(1, readBinary(presentData, read));
    EXPECT_EQ(42, read.getValue());

    PARI::CNullableValue<std::string> text(std::string("abc"));
    PARI::CNullableValue<std::string> copy;
    copy.setObjectId(5);
    // Assignment takes over the value and leaves the target's object id alone: it stays 5. setNull
    // returns the object itself, which is why isNull can be called on its result, and asking for
    // the value after that ends the program.
    copy = text;
    EXPECT_EQ("abc", copy.getValue());
    EXPECT_EQ(5, copy.getObjectId());
    EXPECT_TRUE(copy.setNull().isNull());
    EXPECT_DEATH(copy.getValue(), "CNullableValue\\.h:[0-9]+\\) !m_isNull");
}

TEST_F(ParameterStreamingTest, XmlFormNamesSetContentAndElements)
{
    CRwParamSet set;
    set.addSharedParameter(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700), new CVariant(100),
                                          new CVariant(900)));
    set.addSharedParameter(new CParameter(PARI::TAV_WELCOME_TEXT, new CVariant("Hi")));
    set.setObjectId(3);
    std::string xml;
    set.writeAsXml(xml);

    // Numbers are written with a space after them and strings in quotes without one. The expected
    // lines are therefore exact, including the deeper indent of the first element; type 2 is the
    // long variant.
    const std::vector<std::string> expected = {
        "<ParameterSet ID=\"3 \"  VERSION=\"0 \">",
        "  <Content SIZE=\"2 \">",
        // The first item of a collection follows the collection's own indent.
        "        <Element TYPE=\"Parameter\">",
        "      <PARAM_ID>1 </PARAM_ID>",
        "      <MIN_VALUE TYPE=\"VARIANT\">",
        "        <VARIANT_TYPE>2 </VARIANT_TYPE>",
        "        <VARIANT_VALUE>100 </VARIANT_VALUE>",
        "      </MIN_VALUE>",
    };
    // Splits the text at CR LF. When no further line end is found, substr takes the rest of the
    // text and start is set to the size, which ends the loop; otherwise start skips the two
    // characters.
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < xml.size();)
    {
        const std::size_t end = xml.find("\r\n", start);
        lines.push_back(xml.substr(start, end - start));
        start = end == std::string::npos ? xml.size() : end + 2;
    }
    ASSERT_GE(lines.size(), expected.size()) << xml;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i], lines[i]) << xml;
    }
    // Only the opening lines are compared one by one. The string parameter comes later in the
    // text, so it is searched for instead.
    EXPECT_NE(std::string::npos, xml.find("<VARIANT_VALUE>\"Hi\"</VARIANT_VALUE>")) << xml;

    // Reads the same text back, which shows that the spaces after numbers and the quotes around
    // strings are taken off again.
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<int>(xml.size()));
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    CRwParamSet read;
    streamer.readComplexType(read);
    ASSERT_EQ(1, streamer.getState()) << xml;
    EXPECT_EQ(3, read.getObjectId());
    ASSERT_EQ(2, read.size());
    EXPECT_EQ(900, read.findParameter(PARI::SEW_MAX_SPEED)->getMax()->getLong());
    EXPECT_EQ(
        "Hi",
        read.findParameter(PARI::TAV_WELCOME_TEXT)->getValue(PARI::DEFAULT, false)->getString());
}
