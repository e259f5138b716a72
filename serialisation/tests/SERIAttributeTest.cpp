/*
 * Drives the serialisation attributes through whole objects and through single attributes bound to
 * local variables. The parameterised cases write a CEverything into a string with writeObject and
 * read that string back with readObject, once as text and once as binary, so both forms must meet
 * the same expectations. Some of them alter the object, the factory or the string in between to
 * provoke a failure. The plain cases at the end call attributes directly or feed a hand-made byte
 * string to the reader.
 */
#include "SERITestChecks.h"
#include "SERITestClasses.h"
#include "SERITestStreamer.h"

#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using SERITest::CDerivedInner;
using SERITest::CEverything;
using SERITest::CInner;
using SERITest::CTestFactory;
using SERITest::CTestInputStreamer;
using SERITest::CTestOutputStreamer;

// Every case runs in the text form (string buffers) and in the binary form (binary buffers).
class SERIAttribute : public ::testing::TestWithParam<bool>
{
protected:
    bool binary() const { return GetParam(); }

    // Checks the streamer's state itself, so a test that goes on to read can take the data as
    // completely written.
    std::string writeObject(SERI::IComplexType& object)
    {
        // The inner block destroys the writer before data is returned. The binary writer stages
        // bytes and hands the rest over at the latest when it is destroyed, so returning from
        // inside the block could lose the end of the object.
        std::string data;
        {
            std::unique_ptr<BTI::ITypedWriter> writer;
            if (binary())
                writer = std::make_unique<SERI::CBinaryBufferWriter>(&data);
            else
                writer = std::make_unique<SERI::CStringBufferWriter>(&data);
            CTestOutputStreamer streamer(*writer);
            streamer.stream(object);
            EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
        }
        return data;
    }

    // Returns the state instead of expecting eOk, because several cases want a failed read. The
    // reader gets a pointer and a size, so data has to stay alive and unchanged until the streamer
    // is done.
    int32_t readObject(const std::string& data, SERI::IComplexType& object)
    {
        std::unique_ptr<BTI::ITypedReader> reader;
        if (binary())
            reader = std::make_unique<SERI::CBinaryBufferReader>(data.data(),
                                                                 static_cast<int>(data.size()));
        else
            reader = std::make_unique<SERI::CStringBufferReader>(data.data(),
                                                                 static_cast<int>(data.size()));
        CTestInputStreamer streamer(*reader);
        // In the text form blanks separate values and must not be taken for a character. In the
        // binary form a byte 0x20 is a value like any other, so skipping it would shift the reads
        // that follow.
        streamer.setSkipBlanksBeforeCharacters(!binary());
        streamer.stream(object);
        return streamer.getState();
    }

    CTestFactory factory;
};

TEST_P(SERIAttribute, EveryAttributeKindRoundTrips)
{
    CEverything original(&factory);
    SERITest::fillEverything(original);
    const std::string data = writeObject(original);

    CEverything copy(&factory);
    ASSERT_EQ(readObject(data, copy), SERI::IStreamer::eOk);
    // Literal values hold even if original itself were filled differently. 200 lies above 127, so
    // a byte treated as signed would come back as -56.
    EXPECT_EQ(copy.byte, 200);
    EXPECT_EQ(copy.optionalFloat, 2.5f);
    SERITest::expectEverythingReadBack(copy, original);
}

TEST_P(SERIAttribute, ReadingReplacesContainersAndNullEmptiesTheMember)
{
    // Left unfilled, so its containers are empty and its pointers null. The filled target then
    // shows whether a read replaces old content or merely adds to it.
    CEverything original(&factory);
    const std::string data = writeObject(original);

    CEverything target(&factory);
    SERITest::fillEverything(target);
    // Reading NULL into a raw member only resets the pointer. Without this second pointer the
    // object could no longer be checked or deleted below.
    CInner* held = target.raw;
    // A raw-pointer collection belongs to its object, which empties it before a read.
    for (CInner* element : target.rawElements)
        delete element;
    target.rawElements.clear();
    // The slot needs an object beforehand, or the null found after the read would prove nothing.
    target.empty = std::make_unique<CInner>(1, "goes");
    ASSERT_EQ(readObject(data, target), SERI::IStreamer::eOk);
    EXPECT_TRUE(target.texts.empty());
    EXPECT_TRUE(target.shorts.empty());
    EXPECT_TRUE(target.elements.empty());
    EXPECT_TRUE(target.simpleMap.empty());
    EXPECT_TRUE(target.complexMap.empty());
    EXPECT_EQ(target.raw, nullptr) << "NULL empties a raw member";
    EXPECT_EQ(held->label, "raw") << "without destroying its object";
    delete held;
    EXPECT_EQ(target.empty, nullptr) << "an owning member lets its object go";
}

TEST_P(SERIAttribute, AnUnknownClassIsABadFormatAndSkipsTheRest)
{
    CEverything original(&factory);
    SERITest::fillEverything(original);
    const std::string data = writeObject(original);

    // A factory that knows no class at all. The first attribute that needs an object made by name
    // fails, while the static inner object, which already exists, is still read.
    struct CNoFactory : SERI::IComplexTypeFactory
    {
        SERI::IComplexType* create(const std::string&) override { return nullptr; }
    } none;
    CEverything target(&none);
    EXPECT_EQ(readObject(data, target), SERI::IStreamer::eBadFormat);
    EXPECT_EQ(target.inner.label, "static") << "read before the failure";
    EXPECT_EQ(target.raw, nullptr);
    EXPECT_TRUE(target.texts.empty()) << "skipped after the failure";
    EXPECT_EQ(target.last, 0);
}

TEST_P(SERIAttribute, ElementsOfAnotherClassAreLeftOut)
{
    CEverything original(&factory);
    SERITest::fillEverything(original);
    // A nested object of another class fails the read; elements are only left out.
    delete original.raw;
    // The raw member does not delete its object, so the test does. The pointer must be null before
    // writeObject, which would otherwise follow it to a deleted object.
    original.raw = nullptr;
    original.owned.reset();
    const std::string data = writeObject(original);

    CTestFactory liar;
    // Makes the factory answer a request for the inner class with an object of another class, so
    // the cast to CInner fails for plain elements and only the derived one is kept.
    liar.lieAboutInner = true;
    CEverything target(&liar);
    EXPECT_EQ(readObject(data, target), SERI::IStreamer::eOk);
    // This value still arrives, so the data of the left-out elements was consumed and the reader
    // stayed in step.
    EXPECT_EQ(target.last, 424242);
    ASSERT_EQ(target.elements.size(), 1u) << "only the derived element is a CInner";
    EXPECT_NE(dynamic_cast<CDerivedInner*>(target.elements[0].get()), nullptr);
    EXPECT_TRUE(target.rawElements.empty());
    EXPECT_TRUE(target.complexMap.empty()) << "no null values in a map";
}

TEST_P(SERIAttribute, ATruncatedCollectionKeepsTheElementsReadSoFar)
{
    CEverything original(&factory);
    for (int i = 0; i < 5; ++i)
        original.elements.push_back(std::make_unique<CInner>(i, "element " + std::to_string(i)));
    const std::string data = writeObject(original);
    // Cuts right before the label of the fourth element. In the text form the opening quote goes
    // as well, so no half-open string is left at the end. Elements 0 to 2 remain complete.
    const std::string cut =
        data.substr(0, data.find(binary() ? std::string("element 3") : std::string("\"element 3")));

    CEverything target(&factory);
    EXPECT_NE(readObject(cut, target), SERI::IStreamer::eOk);
    // Three elements are complete. The fourth has begun but lacks its label, so it may or may not
    // be in the collection; both counts are accepted.
    ASSERT_GE(target.elements.size(), 3u);
    ASSERT_LE(target.elements.size(), 4u);
    EXPECT_EQ(target.elements[2]->label, "element 2");
}

INSTANTIATE_TEST_SUITE_P(Forms, SERIAttribute, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Gives the cases readable suffixes, Text for false and Binary for
                             // true, in place of the indices 0 and 1.
                             return info.param ? "Binary" : "Text";
                         });

TEST(SERIAttributeObjects, CorruptCountsNeitherHangNorGrowBeyondTheData)
{
    // An object of three collections, each announcing two billion entries that are not there.
    struct CCounted : SERI::AComplexType
    {
        SERI_TYPE_NAME("TEST::CCounted")
        void serializeAttributes(SERI::ISerContext& context) override
        {
            SERI::declare(context, "Values", values);
            SERI::declare(context, "Map", map);
        }
        std::vector<uint32_t> values;
        std::map<uint16_t, uint16_t> map;
    } object;
    std::string data;
    {
        SERI::CBinaryBufferWriter writer(&data);
        // The start of a binary object: class name, object id and an int32 of zero. The name must
        // equal the one declared by CCounted, or the read would end as a format error before it
        // reached the count.
        writer.write(std::string("TEST::CCounted")).write(uint16_t(0)).write(int32_t(0));
        // The count promises 2000000000 entries, but only 8 bytes follow, enough for two uint32
        // values. The data ends there, so the map has not even a count.
        writer.write(int32_t(2000000000)).write(uint32_t(1)).write(uint32_t(2));
    }
    SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
    CTestInputStreamer streamer(reader);
    streamer.stream(object);
    // The reader notices the end only by trying to read a third value, and by then a slot for it
    // may already exist. Hence two or three entries are accepted.
    ASSERT_GE(object.values.size(), 2u);
    EXPECT_LE(object.values.size(), 3u) << "at most one value beyond the data, left at its default";
    EXPECT_EQ(object.values[0], 1u);
    EXPECT_EQ(object.values[1], 2u);
    EXPECT_TRUE(object.map.empty());
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eReadWriteError);
}

TEST(SERIAttributeObjects, SimpleAttributesReportDefaultsAndShareStorageWithClones)
{
    float value = 2.5f;
    SERI::CSimpleOptionalAttribute<float> optional("Speed", &value, 2.5f);
    EXPECT_TRUE(optional.isDefault());
    EXPECT_FALSE(optional.isMandatory());
    // The attribute holds a pointer to value and compares on each call, so a change made directly
    // to the variable shows at once.
    value = 3.0f;
    EXPECT_FALSE(optional.isDefault());

    int32_t member = 1;
    SERI::CSimpleAttribute<int32_t> attribute("Count", &member);
    EXPECT_FALSE(attribute.isDefault());
    EXPECT_TRUE(attribute.isMandatory());
    attribute.setAlias("count");
    // clone() hands out a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<SERI::ISimpleAttribute> clone(attribute.clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->getName(), "Count");
    EXPECT_EQ(clone->getAlias(), "count");

    const std::string text = "42 ";
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    CTestInputStreamer streamer(reader);
    streamer.stream(*clone);
    EXPECT_EQ(member, 42) << "reading into the clone changes the bound member";
}

TEST(SERIAttributeObjects, StaticAndDynamicNestedObjects)
{
    CTestFactory factory;
    CInner held(1, "held");
    SERI::CComplexAttribute fixed("Fixed", held);
    EXPECT_FALSE(fixed.isDynamic());
    EXPECT_FALSE(fixed.isNull());
    // A static attribute returns the object it is bound to whatever class name is asked for, even
    // one that does not match.
    EXPECT_EQ(fixed.createObject("TEST::COther"), &held);
    EXPECT_EQ(factory.created, 0) << "a static attribute never asks the factory";
    EXPECT_STREQ(fixed.getTypeName(), "TEST::CInner");

    std::unique_ptr<CInner> slot;
    SERI::CComplexAttribute dynamic("Slot", &slot, &factory);
    EXPECT_TRUE(dynamic.isNull());
    // The slot is typed for CInner but accepts a derived class; the class name alone decides what
    // is made.
    EXPECT_NE(dynamic.createObject("TEST::CDerivedInner"), nullptr);
    EXPECT_NE(dynamic_cast<CDerivedInner*>(slot.get()), nullptr);
    EXPECT_FALSE(dynamic.isNull());
    EXPECT_EQ(dynamic.createObject("TEST::COther"), nullptr) << "not a CInner";
    EXPECT_EQ(slot, nullptr) << "the old object was replaced, the wrong one destroyed";
    EXPECT_EQ(dynamic.createObject("TEST::Nothing"), nullptr);
}

TEST(SERIAttributeObjects, ClearingAStaticAttributeIsABrokenInvariant)
{
    // The threadsafe style runs the test binary anew for the child process instead of continuing
    // after a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CInner held;
    SERI::CComplexAttribute fixed("Fixed", held);
    // The pattern ties the death to the file and the failed condition, so a crash elsewhere does
    // not pass. The line number is left open.
    EXPECT_DEATH(fixed.clearObject(), "CComplexAttribute\\.cpp:[0-9]+\\) m_dynamic");
    std::vector<int32_t> values;
    EXPECT_DEATH(
        {
            SERI::CSimpleCollection<std::vector<int32_t>> collection("Values", values);
            collection.setSize(-1);
            SERI::CSimpleCollection<std::vector<int32_t>> copy(collection);
            (void)copy;
            struct CNegative : SERI::ICollectionAttribute
            {
                // Hands the negative size straight to the base constructor. The empty read and
                // write exist only to make the class concrete.
                CNegative() : ICollectionAttribute("Negative", -1) {}
                void read(SERI::IInputStreamer&) override {}
                void write(SERI::IOutputStreamer&) override {}
            } negative;
        },
        "ICollectionAttribute\\.cpp:[0-9]+\\) size >= 0");
}
