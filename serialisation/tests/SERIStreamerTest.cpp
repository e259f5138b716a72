/*
 * Runs the test streamers over the binary buffer reader and writer and checks the behaviour that
 * does not depend on a text format. An object is streamed first and the objects behind its
 * references follow in a second step, by way of a list of reference pointers that both steps
 * share. Further tests set or provoke a failure state and check what a failed streamer still does,
 * and how a context passes its calls on. Writers mostly live in an inner block or are flushed, so
 * that the data is complete before it is measured or read. Readers point into the string they were
 * given, which therefore has to outlive them.
 */
#include "SERITestClasses.h"
#include "SERITestStreamer.h"

#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CGlobalFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SERITest::CInner;
using SERITest::CTestInputStreamer;
using SERITest::CTestOutputStreamer;

namespace
{

// A reference to a CInner; createReferencedObject can be made to fail.
class CInnerReference : public SERI::IReference
{
public:
    CInnerReference() : IReference("TEST::CInnerReference") {}
    CInnerReference(const std::string& alias, uint16_t id)
        : IReference("TEST::CInnerReference", alias, id)
    {
    }
    // Lets go of the attached object, which is why the tests attach objects made with plain new
    // and do not delete them.
    ~CInnerReference() override { releaseReferencedObject(); }
    // Gives the reading side an empty object to fill. With cannotCreate set it returns null, which
    // stands for an object that cannot be made.
    SERI::IComplexType* createReferencedObject() override
    {
        return cannotCreate ? nullptr : new CInner;
    }
    bool cannotCreate = false;
};

// Count is declared after both references, so it reads back correctly only if the references take
// exactly the bytes that were written for them.
class CWithReferences : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("TEST::CWithReferences")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "First", first);
        SERI::declare(context, "Second", second);
        SERI::declare(context, "Count", count);
    }
    CInnerReference first;
    CInnerReference second;
    int32_t count = 0;
};

} // namespace

TEST(SERIStreamer, ReferencedObjectsFollowTheMainObjectInOrder)
{
    CWithReferences original;
    // Alias and id are set by assigning a temporary while neither side holds an object; the
    // objects are attached only afterwards.
    original.first = CInnerReference("CInner", 0);
    original.second = CInnerReference("CInner", 0);
    original.first.setReferencedObject(new CInner(1, "first"));
    auto* second = new CInner(2, "second");
    // The id is set before the object is attached, because attaching is when the reference takes
    // it over: its own id goes from 0 to 9.
    second->setObjectId(9);
    original.second.setReferencedObject(second);
    EXPECT_EQ(original.second.getReferencedId(), 9) << "taken from the object";
    original.count = 2;

    std::string data;
    {
        // Filled by stream() and worked through by streamReferences(), so it has to live as long
        // as the streamer.
        std::vector<SERI::IReference*> references;
        SERI::CBinaryBufferWriter writer(&data);
        CTestOutputStreamer streamer(writer, &references);
        streamer.stream(original);
        EXPECT_EQ(references.size(), 2u);
        streamer.streamReferences();
        EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    }

    CWithReferences copy;
    // Set before streamReferences(), the step in which the referenced objects are created.
    copy.second.cannotCreate = true;
    std::vector<SERI::IReference*> references;
    SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
    CTestInputStreamer streamer(reader, &references);
    streamer.stream(copy);
    ASSERT_EQ(references.size(), 2u);
    // The list holds addresses of the members of copy, not copies of them, so copy has to stay in
    // place until the references are streamed.
    EXPECT_EQ(references[0], &copy.first);
    // Id and alias are known before any referenced object is read, so they travel with the main
    // object.
    EXPECT_EQ(copy.second.getReferencedId(), 9);
    EXPECT_EQ(copy.second.getAlias(), "CInner");
    streamer.streamReferences();
    auto* first = dynamic_cast<CInner*>(copy.first.getReferencedObject());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, "first");
    EXPECT_EQ(copy.second.getReferencedObject(), nullptr) << "could not be created";
    EXPECT_EQ(copy.second.getReferencedId(), 9) << "a null object leaves the id";
    EXPECT_EQ(copy.count, 2);
    // An object that cannot be created is no error for the stream: the state is still eOk.
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
}

TEST(SERIStreamer, WithoutAReferenceListNothingIsCollectedOrStreamed)
{
    CWithReferences object;
    object.first.setReferencedObject(new CInner);
    std::string data;
    {
        SERI::CBinaryBufferWriter writer(&data);
        CTestOutputStreamer streamer(writer);
        streamer.stream(object);
        // Brings pending bytes into data first; otherwise they would be counted as written by
        // streamReferences().
        writer.flush();
        const std::size_t before = data.size();
        streamer.streamReferences();
        writer.flush();
        EXPECT_EQ(data.size(), before + 0) << "nothing streamed";
        EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    }
    // Here a list is given but has no entries. The reader has data in front of it, so position 0
    // shows that nothing was taken.
    std::vector<SERI::IReference*> empty;
    SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
    CTestInputStreamer streamer(reader, &empty);
    streamer.streamReferences();
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    EXPECT_EQ(reader.getCurrentPos(), 0);
}

TEST(SERIStreamer, AFailedStreamerIgnoresStreamCallsButTypedReadsStillReachTheReader)
{
    std::string data;
    {
        SERI::CBinaryBufferWriter writer(&data);
        writer.write(uint16_t(11)).write(uint16_t(22));
    }
    SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
    for (const int32_t state : {SERI::IStreamer::eReadWriteError, SERI::IStreamer::eBadFormat})
    {
        // The direct read at the end of the round before moved the reader on by one value.
        reader.setCurrentPos(0);
        CTestInputStreamer streamer(reader);
        streamer.setState(state);
        uint16_t value = 0;
        SERI::CSimpleAttribute<uint16_t> attribute("Value", &value);
        // If this call did reach the reader, it would use up the 11, and the direct read below
        // would give 22.
        streamer.stream(attribute);
        CInner object;
        streamer.stream(object);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(reader.getCurrentPos(), 0);
        streamer.read(value);
        EXPECT_EQ(value, 11) << "a direct typed read";
        EXPECT_EQ(streamer.getState(), state) << "the first failure stays";
    }
}

TEST(SERIStreamer, ABadClassNameSkipsEveryLaterAttributeWithoutCrashing)
{
    CInner first(1, "first");
    CInner second(2, "second");
    std::string data;
    {
        SERI::CBinaryBufferWriter writer(&data);
        CTestOutputStreamer streamer(writer);
        streamer.stream(first);
        streamer.stream(second);
    }

    // Two top-level objects read back in the order they were written.
    {
        CInner a, b;
        SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
        CTestInputStreamer streamer(reader);
        streamer.stream(a);
        streamer.stream(b);
        EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
        EXPECT_EQ(a.label, "first");
        EXPECT_EQ(b.label, "second");
    }

    // The same bytes read as another class.
    SERITest::COther other;
    CInner after;
    SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
    CTestInputStreamer streamer(reader);
    // COther declares the same names and types in the same order as CInner, so the class name is
    // the only thing that can tell them apart.
    streamer.stream(other);
    // Would find a valid CInner further on, but the streamer has already failed and leaves the
    // object as it was.
    streamer.stream(after);
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eBadFormat);
    EXPECT_EQ(other.label, "");
    EXPECT_EQ(after.label, "") << "skipped";

    // Every prefix of the stream: a clear state, never a crash.
    for (std::size_t length = 0; length < data.size(); ++length)
    {
        // Needs a name of its own, because the reader works on its memory until the end of the
        // round.
        const std::string cut = data.substr(0, length);
        SERI::CBinaryBufferReader partial(cut.data(), static_cast<int>(cut.size()));
        CTestInputStreamer prefixStreamer(partial);
        CInner a, b;
        prefixStreamer.stream(a);
        prefixStreamer.stream(b);
        EXPECT_FALSE(prefixStreamer.isOk()) << length;
    }
}

TEST(SERIStreamer, ContextsForwardToTheStreamerTheyAreBoundTo)
{
    std::string data;
    SERI::CBinaryBufferWriter writer(&data);
    // Both streamers share one writer, so whether bytes arrive depends only on which of them the
    // context is bound to.
    CTestOutputStreamer inner(writer);
    CTestOutputStreamer outer(writer);
    SERI::CSContext context;
    context.bind(&outer);
    outer.setState(SERI::IStreamer::eBadFormat);
    int32_t value = 5;
    SERI::CSimpleAttribute<int32_t> attribute("Value", &value);
    context.serialize(attribute);
    writer.flush();
    EXPECT_TRUE(data.empty()) << "went through the failed outer streamer";
    context.bind(&inner);
    context.serialize(attribute);
    writer.flush();
    // One int32_t in binary form, written once: the call made through the failed streamer left
    // nothing behind.
    EXPECT_EQ(data.size(), 4u);
}
