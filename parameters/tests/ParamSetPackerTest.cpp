// Layer value collections and the parameter set packer: what they write in the XML and binary
// object formats, what reading them back restores, and how bad data is refused.
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameterSetValueStreamer.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"

#include "ParameterTestSupport.h"
#include "PublicSetTestSupport.h"
#include "serialisation/SERI/ISerContext.h"

#include <string>

using PARI::CParameter;
using PARI::CParameterHandle;
using PARI::CParamSetPacker;
using PARI::CRwParamSet;
using PARI::CVariant;

namespace
{

// One layer value collection as the only attribute of an object, to stream it on its own.
class CLayerValues : public SERI::IComplexType
{
public:
    // The name "Values" becomes the element tag in the XML, and the layer fixed here decides both
    // which values are written and which layer a read fills. The set is taken by reference, and
    // the tests keep it alive for as long as its reader or writer.
    CLayerValues(PARI::IParameterSet& set, int layer) : m_values("Values", set, layer) {}
    const char* getName() const override { return "LayerValues"; }
    // The same call serves both directions: the context decides whether the collection is written
    // from the set or read into it.
    void serializeAttributes(SERI::ISerContext& context) override { context.serialize(m_values); }
    // The id is fixed, so the head of the element reads ID="0 ". An id found in the data is
    // dropped by setObjectId.
    uint16_t getObjectId() const override { return 0; }
    void setObjectId(uint16_t) override {}

private:
    PARI::CParameterSetValueStreamer m_values;
};

// SEW_MAX_SPEED and SEW_PATTERN_SCALE_X are saved keys with limits; TAV_FADE_DISTANCE_TO_STOP
// and TAV_CURRENT_SPEED are not saved.
void fillPackerTestSet(CRwParamSet& set)
{
    // The arguments after the key are the default, the lower limit and the upper limit, here 700
    // within 100 to 900. The tests never delete the objects made here; they are handed over with
    // the call.
    set.addSharedParameter(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700), new CVariant(100),
                                          new CVariant(900)));
    set.addSharedParameter(new CParameter(PARI::SEW_PATTERN_SCALE_X, new CVariant(1.0f),
                                          new CVariant(0.5f), new CVariant(2.0f)));
    set.addSharedParameter(new CParameter(PARI::TAV_FADE_DISTANCE_TO_STOP, new CVariant(3)));
    set.addSharedParameter(new CParameter(PARI::TAV_CURRENT_SPEED, new CVariant(0)));
    set.addSharedParameter(new CParameter(PARI::TAV_WELCOME_TEXT, new CVariant("Hi")));
}

// Passing false asks for the value of this one layer without falling back to another, so an unset
// layer gives null. That becomes -999, a number no test stores, and a missing value shows as a
// plain mismatch. The key must be in the set, because the result of findParameter is used
// directly.
int32_t longIn(const CRwParamSet& set, int16_t id, int layer)
{
    const CVariant* value = set.findParameter(id)->getValue(layer, false);
    return value != nullptr ? value->getLong() : -999;
}

} // namespace

using ParamSetPackerTest = ParameterTest;

// Sets USER values on one saved key and two unsaved ones, writes that layer alone, and reads it
// into a second set that holds the same keys. SEW_PATTERN_SCALE_X and TAV_WELCOME_TEXT get no USER
// value and so leave no entry at all, not even a filler.
TEST_F(ParamSetPackerTest, LayerCollectionWritesSavedKeysAndAFillerPerUnsavedKey)
{
    CRwParamSet set;
    fillPackerTestSet(set);
    set.findParameter(PARI::SEW_MAX_SPEED)->setUserValue(new CVariant(800));
    set.findParameter(PARI::TAV_FADE_DISTANCE_TO_STOP)->setUserValue(new CVariant(4));
    set.findParameter(PARI::TAV_CURRENT_SPEED)->setUserValue(new CVariant(5));
    CLayerValues values(set, PARI::USER);
    const std::string xml = pubset::writeXml(values);
    // SIZE counts the fillers too: one saved value and two unsaved ones make 3. A filler has the
    // id -1 and the variant type 0 with no VARIANT_VALUE, so neither the key nor the 4 or 5 it
    // held reaches the output. The text is compared exactly, including the blank after each number
    // and the deeper indentation of the first Id.
    EXPECT_EQ("<LayerValues ID=\"0 \"  VERSION=\"0 \">\r\n"
              "  <Values SIZE=\"3 \">\r\n"
              "        <Id>1 </Id>\r\n"
              "    <Value TYPE=\"VARIANT\">\r\n"
              "      <VARIANT_TYPE>2 </VARIANT_TYPE>\r\n"
              "      <VARIANT_VALUE>800 </VARIANT_VALUE>\r\n"
              "    </Value>\r\n"
              "    <Id>-1 </Id>\r\n"
              "    <Value TYPE=\"VARIANT\">\r\n"
              "      <VARIANT_TYPE>0 </VARIANT_TYPE>\r\n"
              "    </Value>\r\n"
              "    <Id>-1 </Id>\r\n"
              "    <Value TYPE=\"VARIANT\">\r\n"
              "      <VARIANT_TYPE>0 </VARIANT_TYPE>\r\n"
              "    </Value>\r\n"
              "\r\n"
              "  </Values>\r\n"
              "</LayerValues>\r\n",
              xml);

    CRwParamSet back;
    fillPackerTestSet(back);
    // The written set held 5 here, this one holds 6. A 6 after the read shows that the filler
    // neither carried the 5 across nor cleared what was already set.
    back.findParameter(PARI::TAV_CURRENT_SPEED)->setUserValue(new CVariant(6));
    CLayerValues reader(back, PARI::USER);
    ASSERT_EQ(SERI::IStreamer::eOk, pubset::readXml(xml, reader));
    EXPECT_EQ(800, longIn(back, PARI::SEW_MAX_SPEED, PARI::USER));
    EXPECT_FALSE(back.findParameter(PARI::TAV_FADE_DISTANCE_TO_STOP)->isLayerSet(PARI::USER));
    EXPECT_EQ(6, longIn(back, PARI::TAV_CURRENT_SPEED, PARI::USER)) << "fillers set nothing";
}

// Writes only the DEFAULT layer and reads it into an empty set. Of the five keys the three saved
// ones arrive, each as a new parameter built from its value alone.
TEST_F(ParamSetPackerTest, DefaultCollectionMakesParametersWithoutLimits)
{
    CRwParamSet set;
    fillPackerTestSet(set);
    CLayerValues values(set, PARI::DEFAULT);
    const std::string data = pubset::writeBinary(values);

    // The set starts empty on purpose: reading the DEFAULT layer creates parameters, while reading
    // USER passes over ids the set does not hold.
    CRwParamSet back;
    CLayerValues reader(back, PARI::DEFAULT);
    ASSERT_EQ(SERI::IStreamer::eOk, pubset::readBinary(data, reader));
    // This has to stop the test on failure, since the lines below use the found parameters without
    // a null check.
    ASSERT_EQ(3, back.size())
        << "the saved keys, SEW_MAX_SPEED, SEW_PATTERN_SCALE_X and TAV_WELCOME_TEXT";
    EXPECT_EQ(700, longIn(back, PARI::SEW_MAX_SPEED, PARI::DEFAULT));
    // The source has the limits 100 and 900, but a layer collection carries one value per key and
    // nothing else. Limits travel only when the packer writes the whole set.
    EXPECT_EQ(nullptr, back.findParameter(PARI::SEW_MAX_SPEED)->getMax());
    EXPECT_EQ(nullptr, back.findParameter(PARI::SEW_MAX_SPEED)->getMin());
    EXPECT_EQ(
        "Hi",
        back.findParameter(PARI::TAV_WELCOME_TEXT)->getValue(PARI::DEFAULT, false)->getString());
}

// Feeds hand-written XML with one entry each to the reader and checks both the returned state and
// that the set is left as it was.
TEST_F(ParamSetPackerTest, ValueOfAnotherTypeThanItsKeyIsBadFormatAndNotTaken)
{
    // SIZE is 1, so every document built from head and tail must hold exactly one Id and Value
    // pair.
    const std::string head = "<LayerValues ID=\"0 \"  VERSION=\"0 \">\r\n<Values SIZE=\"1 \">\r\n";
    const std::string tail = "</Values>\r\n</LayerValues>\r\n";
    struct SCase
    {
        int layer;
        std::string element;
    };
    // Key 1 is SEW_MAX_SPEED, whose long value is written with type 2, so types 1 and 12 do not
    // fit it. The second case has a well-formed long but an id without a key, and it uses DEFAULT
    // because only that layer would have to create a parameter for it.
    const SCase cases[] = {
        {PARI::TEMP, "<Id>1 </Id><Value TYPE=\"VARIANT\"><VARIANT_TYPE>1 </VARIANT_TYPE>"
                     "<VARIANT_VALUE>1 </VARIANT_VALUE></Value>\r\n"},
        {PARI::DEFAULT, "<Id>999 </Id><Value TYPE=\"VARIANT\"><VARIANT_TYPE>2 </VARIANT_TYPE>"
                        "<VARIANT_VALUE>1 </VARIANT_VALUE></Value>\r\n"},
        {PARI::USER,
         "<Id>1 </Id><Value TYPE=\"VARIANT\"><VARIANT_TYPE>12 </VARIANT_TYPE></Value>\r\n"},
    };
    // An id the set lacks is passed over, whatever its value.
    {
        // The layer makes the difference: id 999 is skipped with eOk for USER, yet the same id is
        // bad format for DEFAULT in the second case below.
        CRwParamSet set;
        CLayerValues reader(set, PARI::USER);
        EXPECT_EQ(SERI::IStreamer::eOk,
                  pubset::readXml(
                      head +
                          "<Id>999 </Id><Value TYPE=\"VARIANT\"><VARIANT_TYPE>1 </VARIANT_TYPE>"
                          "<VARIANT_VALUE>1 </VARIANT_VALUE></Value>\r\n" +
                          tail,
                      reader));
    }
    for (const SCase& c : cases)
    {
        // Each case gets a fresh set, so a value wrongly taken by one case cannot hide or cause a
        // failure in the next.
        CRwParamSet set;
        set.addSharedParameter(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700)));
        CLayerValues reader(set, c.layer);
        EXPECT_EQ(SERI::IStreamer::eBadFormat, pubset::readXml(head + c.element + tail, reader))
            << c.element;
        // Still one parameter means that the DEFAULT case added nothing for id 999.
        EXPECT_EQ(1, set.size()) << c.element;
        EXPECT_FALSE(set.findParameter(PARI::SEW_MAX_SPEED)->isLayerSet(PARI::TEMP)) << c.element;
        EXPECT_FALSE(set.findParameter(PARI::SEW_MAX_SPEED)->isLayerSet(PARI::USER)) << c.element;
    }
}

// Checks the order of the packer's parts in XML: a reference to the set, the set itself, then the
// Temp and User collections. The values come after the set, so the parameters they belong to are
// already there when they are read.
TEST_F(ParamSetPackerTest, PackerXmlLayoutNamesTheSetAndHoldsReferenceSetTempAndUser)
{
    CParamSetPacker packer("TestSet");
    packer.getSet().addSharedParameter(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700)));
    packer.getSet().findParameter(PARI::SEW_MAX_SPEED)->setTempValue(new CVariant(750));
    const std::string xml = pubset::writeXml(packer);
    // The name given to the packer is the root tag. ObjectId 0 in the reference matches ID="0 " of
    // the ParameterSet element, while the packer itself has the id 1. Only this opening part is
    // compared literally.
    const std::string expected = "<TestSet ID=\"1 \"  VERSION=\"0 \">\r\n"
                                 "  <ParameterSetRef TYPE=\"ParameterRef\">\r\n"
                                 "    <Alias>\"ParameterSet\"</Alias>\r\n"
                                 "    <ObjectId>0 </ObjectId>\r\n"
                                 "  </ParameterSetRef>\r\n"
                                 "  <ParameterSet ID=\"0 \"  VERSION=\"0 \">\r\n"
                                 "    <Content SIZE=\"1 \">\r\n";
    EXPECT_EQ(expected, xml.substr(0, expected.size()));
    const size_t temp = xml.find("  <Temp SIZE=\"1 \">\r\n        <Id>1 </Id>");
    const size_t user = xml.find("  <User SIZE=\"0 \">\r\n");
    // Both positions need this check before they are compared: npos is the largest size_t, so a
    // missing User element would still satisfy the order test.
    EXPECT_NE(std::string::npos, temp);
    EXPECT_NE(std::string::npos, user);
    EXPECT_LT(temp, user);
    EXPECT_LT(xml.find("  </ParameterSet>"), temp);
    // The search begins at the closing tag, so the earlier ParameterSetRef, which starts with the
    // same letters, is not found. The closing tag itself does not match because of its slash.
    EXPECT_EQ(std::string::npos, xml.find("<ParameterSet", xml.find("</ParameterSet>")))
        << "the set is written once";
}

// Writes a filled packer and reads it into an empty one, once as XML and once as binary, then
// compares every parameter and the layers that were set.
TEST_F(ParamSetPackerTest, PackerRoundTripKeepsDefaultsLimitsTempAndUser)
{
    for (const bool xml : {true, false})
    {
        CParamSetPacker written("TestSet");
        fillPackerTestSet(written.getSet());
        CRwParamSet& set = written.getSet();
        set.findParameter(PARI::SEW_MAX_SPEED)->setUserValue(new CVariant(800));
        set.findParameter(PARI::SEW_MAX_SPEED)->setTempValue(new CVariant(850));
        set.findParameter(PARI::SEW_PATTERN_SCALE_X)->setTempValue(new CVariant(1.5f));
        set.findParameter(PARI::TAV_WELCOME_TEXT)->setUserValue(new CVariant("Hello"));
        // Confirms the flag is up before writing, as otherwise the check after it would prove
        // nothing. Writing is what takes the flag down.
        ASSERT_TRUE(written.isModified());
        const std::string data = xml ? pubset::writeXml(written) : pubset::writeBinary(written);
        EXPECT_FALSE(written.isModified());

        CParamSetPacker back("TestSet");
        // An id other than the written one, so that the 1 found after reading must have come from
        // the data.
        back.setObjectId(9);
        ASSERT_EQ(SERI::IStreamer::eOk,
                  xml ? pubset::readXml(data, back) : pubset::readBinary(data, back));
        // Reading fills the set with parameters and layer values, yet this must not count as a
        // change that still needs writing.
        EXPECT_FALSE(back.isModified());
        EXPECT_EQ(1, back.getObjectId());
        CRwParamSet& got = back.getSet();
        ASSERT_EQ(set.size(), got.size());
        EXPECT_EQ(0, got.getObjectId());
        // All five keys are compared, including the two that are not saved in a layer collection:
        // the set's own content keeps their defaults, and only their layer values would be left
        // out.
        for (const CParameterHandle& expected : set.snapshot())
        {
            const CParameter* actual = got.findParameter(expected->getId());
            ASSERT_NE(nullptr, actual) << expected->getName();
            EXPECT_TRUE(CVariant::isEqual(expected->getValue(PARI::DEFAULT, false),
                                          actual->getValue(PARI::DEFAULT, false)))
                << expected->getName();
            EXPECT_TRUE(CVariant::isEqual(expected->getMax(), actual->getMax()))
                << expected->getName();
            EXPECT_TRUE(CVariant::isEqual(expected->getMin(), actual->getMin()))
                << expected->getName();
        }
        EXPECT_EQ(800, longIn(got, PARI::SEW_MAX_SPEED, PARI::USER));
        EXPECT_EQ(850, longIn(got, PARI::SEW_MAX_SPEED, PARI::TEMP));
        EXPECT_FLOAT_EQ(
            1.5f,
            got.findParameter(PARI::SEW_PATTERN_SCALE_X)->getValue(PARI::TEMP, false)->getFloat());
        EXPECT_EQ(
            "Hello",
            got.findParameter(PARI::TAV_WELCOME_TEXT)->getValue(PARI::USER, false)->getString());
    }
}

// A read must be all or nothing for the set: data cut short gives an error and leaves the earlier
// parameters in place.
TEST_F(ParamSetPackerTest, ReadThatBreaksOffKeepsTheParametersTheSetHeld)
{
    CParamSetPacker written("TestSet");
    fillPackerTestSet(written.getSet());
    written.getSet().findParameter(PARI::SEW_MAX_SPEED)->setUserValue(new CVariant(800));
    const std::string data = pubset::writeBinary(written);

    // The cuts fall near the start, in the middle and three bytes before the end. The last one
    // matters most, as nearly everything has been read by then and still nothing may be taken
    // over.
    for (size_t cut : {size_t{20}, data.size() / 2, data.size() - 3})
    {
        CParamSetPacker back("TestSet");
        // EBY_MAX_SPEED does not occur in the written data, so one remaining parameter with the
        // value 400 can only be the old one.
        back.getSet().addSharedParameter(new CParameter(PARI::EBY_MAX_SPEED, new CVariant(400)));
        EXPECT_NE(SERI::IStreamer::eOk, pubset::readBinary(data.substr(0, cut), back)) << cut;
        ASSERT_EQ(1, back.getSet().size()) << cut;
        EXPECT_EQ(400, longIn(back.getSet(), PARI::EBY_MAX_SPEED, PARI::DEFAULT)) << cut;
        // The packer still watches its set.
        back.getSet().findParameter(PARI::EBY_MAX_SPEED)->setTempValue(new CVariant(401));
        EXPECT_TRUE(back.isModified()) << cut;
    }
}

// Follows the modified flag through its changes: adding a parameter leaves it down, setting a
// layer raises it, writing lowers it, and clearing a layer raises it again.
TEST_F(ParamSetPackerTest, PackerIsModifiedByAnyChangeOfItsSetUntilWritten)
{
    CParamSetPacker packer("TestSet");
    EXPECT_FALSE(packer.isModified());
    packer.getSet().addParameter(
        CParameterHandle(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700))));
    EXPECT_FALSE(packer.isModified()) << "adding is not a change of a parameter";
    packer.getSet().findParameter(PARI::SEW_MAX_SPEED)->setTempValue(new CVariant(710));
    EXPECT_TRUE(packer.isModified());
    // Called only for its effect on the flag; the bytes are not needed.
    pubset::writeBinary(packer);
    EXPECT_FALSE(packer.isModified());

    // clearLayers reports through the set passed in which parameters it touched. SEW_MAX_SPEED
    // still holds its TEMP value 710 here, so one is reported.
    PARI::CReadParamSet changed;
    packer.clearLayers(changed, 0x08);
    EXPECT_EQ(1, changed.size());
    EXPECT_TRUE(packer.isModified());
    // The flag chooses what is streamed: true gives the packer with its layer collections, false
    // only the set inside it.
    EXPECT_EQ(packer.getSerializable(true), &packer);
    EXPECT_EQ(packer.getSerializable(false), &packer.getSet());
}
