// The stored settings of a stitch: the record of a property stream (its bytes, its reading in
// requests of 512 bytes, the lengths that fail), a layer captured from a tree and applied to
// another, and the removal of one parameter from a stored layer through the layer streamer.
#include "sewing_control/SWC/CCombinationLayerStreamer.h"
#include "sewing_control/SWC/CPropertyStream.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using SWC::CCombinationLayerStreamer;
using SWC::CPropertyStream;

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string u32(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// A binary reader that records the size of every block asked for.
class CChunkRecorder : public SERI::CByteStream2Obj
{
public:
    using SERI::CByteStream2Obj::CByteStream2Obj;
    int readChars(void* data, int length) override
    {
        chunks.push_back(length);
        return SERI::CByteStream2Obj::readChars(data, length);
    }
    std::vector<int> chunks;
};

// The record alone (the object's own read), as the storage handler calls it after the header.
struct SRead
{
    bool ok;
    int32_t state;
    int position;
    std::vector<int> chunks;
};

SRead readRecord(CPropertyStream& stream, const std::string& bytes)
{
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    CChunkRecorder in(&reader, nullptr);
    stream.read(in);
    return {in.isOk(), in.getState(), in.getCurrentPos(), in.chunks};
}

std::string pattern(std::size_t size)
{
    std::string data;
    for (std::size_t i = 0; i < size; ++i)
        data.push_back(static_cast<char>(i * 7 + 3));
    return data;
}

TEST(SWCPropertyStream, TheStoredObjectIsItsHeaderTheLengthAndTheBytes)
{
    CPropertyStream stream;
    stream.setObjectId(0x0107);
    stream.setData("abc");
    std::string bytes;
    {
        SERI::CBinaryBufferWriter writer(&bytes);
        SERI::CObj2ByteStream out(&writer, nullptr);
        out.stream(static_cast<SERI::IComplexType&>(stream));
        out.flush();
        ASSERT_TRUE(out.isOk());
    }
    // Class name (16-bit length, text), object id, version 0, then the record: 3, "abc".
    EXPECT_EQ(hex(bytes),
              "0e00" + hex("PropertyStream") + "0701" + "00000000" + "03000000" + hex("abc"));
    EXPECT_EQ(stream.getLength(), 3u);

    CPropertyStream back;
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj in(&reader, nullptr);
    in.stream(static_cast<SERI::IComplexType&>(back));
    EXPECT_TRUE(in.isOk());
    EXPECT_EQ(back.getObjectId(), 0x0107);
    EXPECT_EQ(back.getData(), "abc");
}

// 1,300 bytes come in requests of 512, 512 and 276, and the bytes after the record stay.
TEST(SWCPropertyStream, ARecordIsReadInChunksOf512AndExactlyItsLength)
{
    const std::string data = pattern(1300);
    CPropertyStream stream;
    const SRead read = readRecord(stream, u32(1300) + data + "NEXT");
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.chunks, (std::vector<int>{512, 512, 276}));
    EXPECT_EQ(read.position, 4 + 1300) << "the bytes that follow are not taken";
    EXPECT_EQ(stream.getData(), data);
    EXPECT_EQ(stream.getLength(), 1300u);
}

TEST(SWCPropertyStream, LengthsTheRecordDoesNotHoldFailTheReadAndLeaveNoData)
{
    struct SCase
    {
        const char* name;
        std::string bytes;
        bool ok;
        std::size_t dataSize;
        std::vector<int> chunks;
    };
    const SCase cases[] = {
        {"empty record", u32(0), true, 0, {}},
        {"cut short", u32(1300) + pattern(1000), false, 0, {512, 512}},
        {"no length", std::string("\x05\x00", 2), false, 0, {}},
        {"one byte above the limit",
         u32(CPropertyStream::MAX_LENGTH + 1) + pattern(64),
         false,
         0,
         {}},
        {"largest length", u32(0xFFFFFFFFu), false, 0, {}},
        {"exactly the limit, cut", u32(CPropertyStream::MAX_LENGTH) + pattern(10), false, 0, {512}},
    };
    for (const SCase& c : cases)
    {
        CPropertyStream stream;
        stream.setData("old");
        const SRead read = readRecord(stream, c.bytes);
        EXPECT_EQ(read.ok, c.ok) << c.name;
        EXPECT_EQ(stream.getData().size(), c.dataSize) << c.name;
        EXPECT_EQ(read.chunks, c.chunks) << c.name;
        if (!c.ok)
        {
            EXPECT_NE(read.state, SERI::IStreamer::eOk) << c.name;
        }
    }
}

// A small stitch: a combination without properties of its own, a pattern with the thread
// tension and a pattern offset, a segment with its repeat count.
class SWCStitchSettings : public USPTest::LevelTest
{
protected:
    SWCStitchSettings() { packer.setElementFactory(factory); }

    USP::AElementPtr makeTree()
    {
        USP::AElementPtr root(factory->createCombination());
        USP::AElement* first = pattern(root.get(), "A", 1);
        USP::AElement* run = segment(first, "Run", 2);
        first->setProperty(USPTest::makeParameter(PARI::SEW_THREAD_TENSION, 3.5, 0, 10));
        first->setProperty(
            USPTest::makeParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0, -1000, 1000));
        run->setProperty(USPTest::makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1, 0, 99));
        return root;
    }

    static PARI::CParameterHandle own(USP::AElement* element, int id)
    {
        PARI::CParameterHandle property;
        element->getOwnProperty(property, id);
        return property;
    }
    static void set(USP::AElement* element, int id, int layer, double value)
    {
        PARI::CParameterHandle property = own(element, id);
        ASSERT_FALSE(property.isNull());
        const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
        auto* variant = new PARI::CVariant(static_cast<float>(value), type);
        if (layer == PARI::USER)
            property->setUserValue(variant);
        else
            property->setTempValue(variant);
    }
    // The layer's own value; NaN when the layer is not set.
    static double get(USP::AElement* element, int id, int layer)
    {
        PARI::CParameterHandle property = own(element, id);
        const PARI::CVariant* value =
            property.isNull() ? nullptr : property->getValue(layer, false);
        return value != nullptr ? value->getFloat() : std::numeric_limits<double>::quiet_NaN();
    }

    // The settings the operator made in a layer of a tree: tension, offset, repeats.
    void setSettings(USP::AElement* root, int layer, double tension, int offset, int repeats)
    {
        USP::AElement* first = root->getChild(0);
        set(first, PARI::SEW_THREAD_TENSION, layer, tension);
        set(first, PARI::SEW_CHANGE_PATTERN_OFFSET_X, layer, offset);
        set(first->getChild(0), PARI::SEW_SEGMENT_REPEAT_COUNT, layer, repeats);
    }
    std::vector<double> settings(USP::AElement* root, int layer)
    {
        USP::AElement* first = root->getChild(0);
        return {get(first, PARI::SEW_THREAD_TENSION, layer),
                get(first, PARI::SEW_CHANGE_PATTERN_OFFSET_X, layer),
                get(first->getChild(0), PARI::SEW_SEGMENT_REPEAT_COUNT, layer)};
    }

    // A stream of the layer of a tree with those settings.
    CPropertyStream captured(int layer, double tension, int offset, int repeats)
    {
        USP::AElementPtr tree = makeTree();
        setSettings(tree.get(), layer, tension, offset, repeats);
        packer.setCombination(tree);
        CPropertyStream stream;
        stream.capture(packer, layer);
        packer.reset();
        return stream;
    }

    // The number of values in each item of a block.
    static std::vector<std::size_t> itemSizes(const std::string& block)
    {
        CCombinationLayerStreamer layer(-1);
        EXPECT_TRUE(layer.readBlock(block));
        std::vector<std::size_t> sizes;
        for (const auto& set : layer.getParameterSets())
            sizes.push_back(set->size());
        return sizes;
    }

    USP::CElementTreePacker packer;
};

TEST_F(SWCStitchSettings, ACapturedLayerAppliedToAFreshTreeGivesTheSameValues)
{
    CPropertyStream stream = captured(PARI::TEMP, 6.25, -40, 5);
    ASSERT_FALSE(stream.getData().empty());
    EXPECT_EQ(itemSizes(stream.getData()), (std::vector<std::size_t>{0, 2, 1}))
        << "one item per element above the actions; the combination has none of its own";

    USP::AElementPtr fresh = makeTree();
    packer.setCombination(fresh);
    stream.apply(packer, PARI::TEMP);
    EXPECT_EQ(settings(fresh.get(), PARI::TEMP), (std::vector<double>{6.25, -40, 5}));

    // A stream without data applies nothing.
    CPropertyStream none;
    USP::AElementPtr other = makeTree();
    packer.setCombination(other);
    none.apply(packer, PARI::TEMP);
    EXPECT_TRUE(std::isnan(settings(other.get(), PARI::TEMP)[0]));
}

TEST_F(SWCStitchSettings, RemovingTheThreadTensionShortensOnlyTheItemThatHoldsIt)
{
    CPropertyStream stream = captured(PARI::USER, 7.5, 120, 3);
    const std::string before = stream.getData();

    ASSERT_TRUE(stream.removeParameter(PARI::SEW_THREAD_TENSION));
    EXPECT_EQ(itemSizes(stream.getData()), (std::vector<std::size_t>{0, 1, 1}));
    // The tension's entry is its id (2 bytes), the variant's class name "VARIANT" (2 + 7), its
    // type (2) and its float (4): 17 bytes less; the item's count keeps its 4 bytes.
    EXPECT_EQ(before.size() - stream.getData().size(), 17u);

    USP::AElementPtr fresh = makeTree();
    packer.setCombination(fresh);
    stream.apply(packer, PARI::USER);
    const std::vector<double> values = settings(fresh.get(), PARI::USER);
    EXPECT_TRUE(std::isnan(values[0])) << "the tension is gone from the layer";
    EXPECT_EQ(values[1], 120);
    EXPECT_EQ(values[2], 3);

    // An id no element holds rewrites the same bytes.
    const std::string without = stream.getData();
    ASSERT_TRUE(stream.removeParameter(PARI::SEW_MAX_SPEED));
    EXPECT_EQ(hex(stream.getData()), hex(without));
}

TEST_F(SWCStitchSettings, DataThatCannotBeDecodedStayAsTheyWere)
{
    CPropertyStream stream = captured(PARI::USER, 7.5, 120, 3);
    for (const std::string& broken :
         {std::string(), std::string("garbage"), stream.getData().substr(0, 30)})
    {
        CPropertyStream other;
        other.setData(broken);
        EXPECT_FALSE(other.removeParameter(PARI::SEW_THREAD_TENSION)) << hex(broken);
        EXPECT_EQ(other.getData(), broken);
    }
}

// The block of a layer without elements, written out by hand: the object "Properties" (name
// length 10, the name, object id 0, version 0) and the element count 0.
TEST(SWCLayerStreamer, AnEmptyLayerReadsNoSetsAndWritesAnEmptyCollection)
{
    const std::string empty = std::string("\x0a\x00", 2) + "Properties" + std::string(10, '\0');
    CCombinationLayerStreamer layer(PARI::SEW_THREAD_TENSION);
    ASSERT_TRUE(layer.readBlock(empty));
    EXPECT_TRUE(layer.getParameterSets().empty());
    std::string written;
    ASSERT_TRUE(layer.writeBlock(written));
    EXPECT_EQ(hex(written), hex(empty));
}

TEST_F(SWCStitchSettings, ASecondReadReplacesTheSetsOfTheFirst)
{
    const std::string three = captured(PARI::USER, 7.5, 120, 3).getData();
    const std::string empty = std::string("\x0a\x00", 2) + "Properties" + std::string(10, '\0');
    CCombinationLayerStreamer layer(PARI::SEW_THREAD_TENSION);
    ASSERT_TRUE(layer.readBlock(three));
    ASSERT_EQ(layer.getParameterSets().size(), 3u);
    ASSERT_TRUE(layer.readBlock(empty));
    EXPECT_TRUE(layer.getParameterSets().empty());
    ASSERT_TRUE(layer.readBlock(three));
    ASSERT_EQ(layer.getParameterSets().size(), 3u);
    EXPECT_EQ(layer.getParameterSets()[1]->size(), 2u);
}

} // namespace
