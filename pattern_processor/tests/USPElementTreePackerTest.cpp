// The element tree packer: a stored combination read into a tree, inspected, written back and
// read again; broken stored trees fail whole; the property layer and the packer's own
// operations.
#include "cmake/TestSourceRoot.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPStreamSupport.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/CPropertyLayerStreamer.h"
#include "persistence/PLA/CDeflateBufferWriter.h"
#include "persistence/PLA/CInflateBufferReader.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CObj2ByteStream.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace USPTest;

namespace
{

// A reading streamer that counts the contexts taken and not released again.
template <class TStreamer> class TContextCounting : public TStreamer
{
public:
    using TStreamer::TStreamer;
    // Counting comes before the base call, so a context counts as taken from the moment it is
    // asked for. Paired calls bring the count back to 0, and a positive rest is the number of
    // contexts some path kept.
    SERI::ISerContext& getContext() override
    {
        ++open;
        return TStreamer::getContext();
    }
    void releaseContext() override
    {
        --open;
        TStreamer::releaseContext();
    }
    // Public so that a test can read it once streaming has ended. It has to be read while the
    // streamer still exists.
    int open = 0;
};

} // namespace

// Joins one packer with helpers that stream it as XML or binary. The tests share the pattern of
// filling the packer, by reading or with setCombination, and then inspecting the tree through
// combination(), so what a test sees depends on its last load. The error reports come from the
// base fixture and pile up until a test clears them.
class ElementTreePackerTest : public LevelTest
{
protected:
    // The packer gets the same factory the tests use to build trees by hand, so loaded and built
    // elements come from one source. A further packer needs this call too, as the inflate test at
    // the end shows.
    ElementTreePackerTest() { packer.setElementFactory(factory); }

    // Returns the file's bytes unchanged. A file that cannot be opened gives an empty string here
    // and no failure of its own, so a wrong path shows up in the caller's first check.
    static std::string fixture(const char* name)
    {
        // sourceRoot() may return null; the path is then taken relative to the working directory.
        const char* source = t52test::sourceRoot();
        // Binary mode matters because the same helper loads the .bin record, which is compared
        // byte for byte.
        std::ifstream in(std::string(source != nullptr ? source : ".") +
                             "/pattern_processor/tests/data/" + name,
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Loads XML into the shared packer and returns the streamer's state instead of asserting it,
    // because some tests expect the load to fail.
    int32_t read(const std::string& text)
    {
        SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
        std::vector<SERI::IReference*> references;
        // The streamer works on this list by pointer. While loading, pattern references pass
        // through it, and the packer has to take its own off again even when the load fails, which
        // the check below covers for good and broken input alike.
        SERI::CXML2ObjStreamer streamer(&reader, &references);
        streamer.stream(packer);
        EXPECT_TRUE(references.empty()) << "the packer takes its references off the list";
        return streamer.getState();
    }

    // Writes whatever tree the packer holds at this moment. The result is called canonical in the
    // tests: reading it and writing again must give the same text, which need not hold for a
    // hand-written file.
    std::string write()
    {
        std::string text;
        SERI::CStringBufferWriter writer(&text);
        std::vector<SERI::IReference*> references;
        SERI::CObj2XMLStreamer streamer(&writer, &references);
        streamer.stream(packer);
        // Flushing comes before both the state check and the return, so that a failure in the last
        // bytes counts and the text is complete.
        streamer.flush();
        EXPECT_TRUE(streamer.isOk());
        return text;
    }

    // The binary twin of write(), from the same packer and with the same order of stream, flush
    // and check, so both forms can be taken from one tree and compared after a reload.
    std::string writeBinary()
    {
        std::string bytes;
        SERI::CBinaryBufferWriter writer(&bytes);
        std::vector<SERI::IReference*> references;
        SERI::CObj2ByteStream streamer(&writer, &references);
        streamer.stream(packer);
        streamer.flush();
        EXPECT_TRUE(streamer.isOk());
        return bytes;
    }

    // Reads either form; the contexts the packer left taken go to openContexts.
    int32_t readAny(const std::string& bytes, bool xml, int& openContexts)
    {
        std::vector<SERI::IReference*> references;
        int32_t state = 0;
        if (xml)
        {
            SERI::CStringBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
            // The counting wrapper replaces the plain streamer here, so that a failing load can be
            // checked for contexts that were taken and not given back.
            TContextCounting<SERI::CXML2ObjStreamer> streamer(&reader, &references);
            streamer.stream(packer);
            state = streamer.getState();
            // The count is copied out inside the block because the streamer ends with it.
            openContexts = streamer.open;
        }
        else
        {
            SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
            TContextCounting<SERI::CByteStream2Obj> streamer(&reader, &references);
            streamer.stream(packer);
            state = streamer.getState();
            openContexts = streamer.open;
        }
        EXPECT_TRUE(references.empty()) << "the packer takes its references off the list";
        return state;
    }

    // The returned handle holds a reference of its own, next to the packer's. It is null when the
    // packer holds no tree, which is how the tests recognise a failed load or a reset.
    USP::AElementPtr combination()
    {
        USP::AElementPtr out;
        packer.getCombination(out);
        return out;
    }

    static std::string title(USP::AElement* element)
    {
        std::string text;
        element->getTitle(text);
        return text;
    }

    // Reads one layer of a property the element itself owns. The result -12345 stands for both a
    // missing key and an unset layer, so a stored 0 can be told from no value at all.
    static int32_t value(USP::AElement* element, int id, int layer)
    {
        PARI::CParameterHandle property;
        element->getOwnProperty(property, id);
        // Passing false asks for this layer alone: a tension with 3.5 in DEFAULT and nothing in
        // USER reads as unset in USER.
        const PARI::CVariant* variant =
            property.isNull() ? nullptr : property->getValue(layer, false);
        return variant != nullptr ? variant->getLong() : -12345;
    }

    // A layer's value as a number; NaN when the element does not own the key or the layer is
    // not set.
    static double layerValue(USP::AElement* element, int id, int layer)
    {
        PARI::CParameterHandle property;
        element->getOwnProperty(property, id);
        const PARI::CVariant* variant =
            property.isNull() ? nullptr : property->getValue(layer, false);
        // NaN does not compare equal to anything, itself included, so callers test an absent value
        // with std::isnan and not with EXPECT_EQ.
        return variant != nullptr ? variant->getDouble() : std::nan("");
    }

    // How many elements of each level a text holds, as python3's own parser counts them.
    static std::vector<int> levelCounts(const std::string& text)
    {
        // The counts come back in the fixed order combination, pattern, segment, action. The
        // stored combination gives {1, 2, 5, 11}: two patterns, 3 + 2 segments and 2 + 3 + 2 + 2 +
        // 2 actions.
        std::vector<int> counts;
        for (const char* level : {"Combination", "Pattern", "Segment", "Action"})
        {
            counts.push_back(countXmlElements(text, level));
        }
        return counts;
    }

    // One packer serves all loads within a test, so a second read also shows that nothing of the
    // first load gets in its way.
    USP::CElementTreePacker packer;
};

// The expected values are written out by hand, so this test does not lean on the writer. The round
// trips further down could pass with a reader and writer that are wrong in the same way; this one
// could not.
TEST_F(ElementTreePackerTest, HandWrittenCombinationLoadsValueForValue)
{
    ASSERT_EQ(read(fixture("StoredCombination.xml")), SERI::IStreamer::eOk);
    EXPECT_TRUE(errors.reports.empty());
    EXPECT_EQ(packer.getObjectId(), 12);
    USP::AElementPtr root = combination();
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(title(root.get()), "Mixed");
    EXPECT_EQ(root->getRefCount(), 2) << "the packer's and this handle";
    ASSERT_EQ(root->getChildCount(), 2);

    // The two vectors run in parallel: actions[s] is the number of moves in segments[s].
    struct SPattern
    {
        const char* title;
        uint16_t id;
        std::vector<const char*> segments;
        std::vector<int> actions;
    };
    const SPattern expected[] = {{"Zigzag", 41, {"Intro", "Main", "Finish"}, {2, 3, 2}},
                                 {"Straight", 42, {"Run", "Tie"}, {2, 2}}};
    for (int p = 0; p < 2; ++p)
    {
        USP::AElement* pattern = root->getChild(p);
        EXPECT_EQ(title(pattern), expected[p].title);
        EXPECT_EQ(pattern->getObjectId(), expected[p].id);
        // Children point back to their parent without counting as owners: the root stays at 2
        // references although two patterns name it as parent, and a pattern has just the one
        // reference its parent holds.
        EXPECT_EQ(pattern->getParent(), root.get());
        EXPECT_EQ(pattern->getRefCount(), 1);
        // This has to be an ASSERT, because the loop below uses the child count to index the
        // expected vectors.
        ASSERT_EQ(pattern->getChildCount(), static_cast<int>(expected[p].segments.size()));
        for (int s = 0; s < pattern->getChildCount(); ++s)
        {
            USP::AElement* segment = pattern->getChild(s);
            EXPECT_EQ(title(segment), expected[p].segments[s]);
            EXPECT_EQ(segment->getParent(), pattern);
            EXPECT_EQ(segment->getRefCount(), 1);
            ASSERT_EQ(segment->getChildCount(), expected[p].actions[s]);
            for (int a = 0; a < segment->getChildCount(); ++a)
            {
                EXPECT_EQ(segment->getChild(a)->getParent(), segment);
                EXPECT_EQ(segment->getChild(a)->getRefCount(), 1);
            }
        }
        // Reading adds the change offsets a file leaves out and keeps the stored one.
        EXPECT_EQ(value(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::DEFAULT), p == 0 ? 5 : 0);
        // The 0 shows that the key exists with a value. Had reading not added it, value() would
        // return -12345.
        EXPECT_EQ(value(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, PARI::DEFAULT), 0);
    }
    // The path 0, 0, 1 is the second action of Intro. The cast is needed to reach getFfx(), and
    // the fractions used here are exact in binary, so plain equality is enough.
    auto* withFfx = static_cast<USP::CAction*>(root->getChild(0)->getChild(0)->getChild(1));
    EXPECT_EQ(withFfx->getX(), 0.5F);
    EXPECT_EQ(withFfx->getY(), 1.25F);
    EXPECT_EQ(withFfx->getFfx(), 0.75F);
    auto* last = static_cast<USP::CAction*>(root->getChild(0)->getChild(1)->getChild(2));
    EXPECT_EQ(last->getX(), -4.0F);
    EXPECT_EQ(last->getFfx(), -1.0F);
    EXPECT_EQ(static_cast<USP::CAction*>(root->getChild(1)->getChild(1)->getChild(0))->getFfx(),
              0.0F);

    // Properties, their types and the restored TEMP layer; the repeat count starts afresh.
    EXPECT_EQ(value(root.get(), PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::DEFAULT), 3);
    // The 0 means the TEMP layer is set and starts from the beginning. The segment further down is
    // treated differently and keeps its stored TEMP value of 6.
    EXPECT_EQ(value(root.get(), PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::TEMP), 0);
    USP::AElement* main = root->getChild(0)->getChild(1);
    EXPECT_EQ(value(main, PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::DEFAULT), 4);
    EXPECT_EQ(value(main, PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::TEMP), 6);
    PARI::CParameterHandle count;
    main->getOwnProperty(count, PARI::SEW_SEGMENT_REPEAT_COUNT);
    // value() reads through getLong() and so does not show which type the variant was restored
    // with; the type is checked on its own.
    EXPECT_EQ(count->getValue(PARI::TEMP, true)->getType(), PARI::VT_LONG);
    // The segment counts its repeats once its repeat links exist.
    EXPECT_EQ(main->getRepeatCount(), 0);
    auto* segment = static_cast<USP::CSegment*>(main);
    // Before this call getRepeatCount() gives 0 although TEMP already holds 6. Afterwards it
    // follows the TEMP value, not the 4 in DEFAULT.
    ASSERT_TRUE(segment->createRepeatControlLinks());
    EXPECT_EQ(main->getRepeatCount(), 6);
    EXPECT_TRUE(segment->removeRepeatKeys());
}

// A smaller tree with one pattern, two segments and five actions. It covers what the larger one
// does not: fractional values in DEFAULT and TEMP of one key, with USER left unset.
TEST_F(ElementTreePackerTest, HandWrittenSinglePatternLoadsWithItsTemporaryValues)
{
    ASSERT_EQ(read(fixture("OnePattern.xml")), SERI::IStreamer::eOk);
    EXPECT_TRUE(errors.reports.empty());
    EXPECT_EQ(packer.getObjectId(), 3);
    EXPECT_EQ(packer.getPatternReferenceCount(), 1U);
    USP::AElementPtr root = combination();
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(title(root.get()), "Single");
    ASSERT_EQ(root->getChildCount(), 1);
    USP::AElement* satin = root->getChild(0);
    EXPECT_EQ(title(satin), "Satin");
    EXPECT_EQ(satin->getObjectId(), 7);
    ASSERT_EQ(satin->getChildCount(), 2);
    USP::AElement* edge = satin->getChild(0);
    USP::AElement* fill = satin->getChild(1);
    EXPECT_EQ(title(edge), "Edge");
    EXPECT_EQ(edge->getChildCount(), 2);
    EXPECT_EQ(title(fill), "Fill");
    EXPECT_EQ(fill->getChildCount(), 3);

    EXPECT_EQ(value(root.get(), PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::DEFAULT), 2);
    EXPECT_EQ(value(root.get(), PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::TEMP), 0)
        << "the stored 5 starts afresh";
    // The three layers are read one by one: 3.5 and 6.25 must not mix, and USER must not be filled
    // from either of them.
    EXPECT_EQ(layerValue(edge, PARI::SEW_THREAD_TENSION, PARI::DEFAULT), 3.5);
    EXPECT_EQ(layerValue(edge, PARI::SEW_THREAD_TENSION, PARI::TEMP), 6.25);
    EXPECT_TRUE(std::isnan(layerValue(edge, PARI::SEW_THREAD_TENSION, PARI::USER)));
    EXPECT_TRUE(std::isnan(layerValue(fill, PARI::SEW_THREAD_TENSION, PARI::DEFAULT)));

    // Written back it has the stored form's counts and reads into the same text again.
    const std::string canonical = write();
    EXPECT_EQ(levelCounts(canonical), (std::vector<int>{1, 1, 2, 5}));
    // The blank after the number belongs to the written form, so the search text has to contain
    // it.
    EXPECT_NE(canonical.find("<PatternReference SIZE=\"1 \">"), std::string::npos);
    // The property layer counts the elements above the actions: one combination, one pattern and
    // two segments make 4. The five actions are left out.
    EXPECT_NE(canonical.find("<UserProperties SIZE=\"4 \">"), std::string::npos);
    ASSERT_EQ(read(canonical), SERI::IStreamer::eOk);
    EXPECT_EQ(write(), canonical);
}

TEST_F(ElementTreePackerTest, WrittenBackItParsesAndReadsAgainByteIdentical)
{
    const std::string handWritten = fixture("StoredCombination.xml");
    ASSERT_EQ(read(handWritten), SERI::IStreamer::eOk);
    const std::string canonical = write();
    // Element counts are compared because the canonical text may differ from the hand-written file
    // in layout and in the values added while reading.
    EXPECT_EQ(levelCounts(canonical), levelCounts(handWritten));
    EXPECT_EQ(levelCounts(canonical), (std::vector<int>{1, 2, 5, 11}));
    // 1 combination, 2 patterns and 5 segments make 8; the 11 actions are not part of the property
    // layer.
    EXPECT_NE(canonical.find("<UserProperties SIZE=\"8 \">"), std::string::npos);
    EXPECT_NE(canonical.find("<PatternReference SIZE=\"2 \">"), std::string::npos);
    // The process id keeps test processes that run at the same time from writing to one another's
    // file.
    const std::string path = ::testing::TempDir() + "usp_packer_" + std::to_string(getpid());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint opens it.
    std::ofstream(path) << canonical;
    // An independent parser judges whether the text is well formed; the packer's own reader might
    // accept what it wrote itself. The test needs xmllint on the path.
    EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
    std::remove(path.c_str());

    ASSERT_EQ(read(canonical), SERI::IStreamer::eOk);
    EXPECT_EQ(write(), canonical);
}

// Each case damages one place of a file that loads as it stands, so the failure can be put down to
// that place. A load that fails late must leave as little behind as one that fails early.
TEST_F(ElementTreePackerTest, BrokenStoredTreesFailWholeWithErrorOne)
{
    const std::string good = fixture("StoredCombination.xml");
    struct SCase
    {
        const char* what;
        std::string text;
    };
    std::string actionUnderPattern = good;
    // The action is put in front of the segment Run while SIZE stays 2, so the reader meets it as
    // the first child of a pattern. The search text includes the line break and indentation of the
    // fixture.
    replaceAll(
        actionUnderPattern,
        "<Child SIZE=\"2\">\n      <Element TYPE=\"Segment\">\n        <Title>\"Run\"",
        "<Child SIZE=\"2\"><Element TYPE=\"Action\"><X>0</X><Y>0</Y><Property "
        "TYPE=\"NULL\"/></Element>\n      <Element TYPE=\"Segment\">\n        <Title>\"Run\"");
    std::string missingPattern = good;
    // Cuts the second pattern out between two comments of the fixture and leaves its reference
    // item in place. If the first comment were gone, erase would throw std::out_of_range.
    missingPattern.erase(missingPattern.find("  <!-- two segments -->"),
                         missingPattern.find("  <!-- TEMP values") -
                             missingPattern.find("  <!-- two segments -->"));
    std::string noSize = good;
    // Takes SIZE away from each list of three children, so the reader is not told how many
    // children follow.
    replaceAll(noSize, "<Child SIZE=\"3\">", "<Child>");
    std::string nonFinite = good;
    // C's strtod accepts the word nan as a number, so this case covers a coordinate that looks
    // well formed and still must not enter the tree.
    replaceAll(nonFinite, "<X>-4</X>", "<X>nan</X>");
    // The two truncated cases end in different parts: one at half of the text, the other three
    // characters into the dummy tag, after <du, inside the properties.
    const SCase cases[] = {
        {"actions under a pattern", actionUnderPattern},
        {"a referenced pattern missing", missingPattern},
        {"truncated", good.substr(0, good.size() / 2)},
        {"truncated in the properties",
         good.substr(0, good.find("<dummy SIZE=\"0\"></dummy>") + 3)},
        {"no SIZE", noSize},
        {"a non-finite coordinate", nonFinite},
    };
    for (const SCase& c : cases)
    {
        // Guards the test itself: if the fixture changes and a search text no longer matches, the
        // case would be the good file and would test nothing.
        ASSERT_NE(c.text, good) << c.what;
        // Reports pile up across loads, so without this the count of exactly one below would fail
        // from the second case on.
        errors.reports.clear();
        EXPECT_NE(read(c.text), SERI::IStreamer::eOk) << c.what;
        EXPECT_TRUE(combination().isNull()) << c.what;
        EXPECT_EQ(packer.getPatternReferenceCount(), 0U) << c.what;
        ASSERT_EQ(errors.reports.size(), 1U) << c.what;
        // rfind with position 0 can match at the start alone, so this is a prefix test. The text
        // after info= is left open because it may differ by case.
        EXPECT_EQ(errors.reports[0].rfind("error 1 info=", 0), 0U) << errors.reports[0];
    }
    // The packer is whole again afterwards.
    ASSERT_EQ(read(good), SERI::IStreamer::eOk);
    EXPECT_EQ(combination()->getChildCount(), 2);
}

TEST_F(ElementTreePackerTest, BinaryFormWritesReadsAndWritesByteIdentical)
{
    ASSERT_EQ(read(fixture("StoredCombination.xml")), SERI::IStreamer::eOk);
    const std::string xml = write();
    const std::string binary = writeBinary();
    // The start value -1 is no valid outcome, so a helper that did not set the count would be
    // noticed.
    int open = -1;
    ASSERT_EQ(readAny(binary, false, open), SERI::IStreamer::eOk);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(packer.getObjectId(), 12);
    // The tree now comes from the binary form, so equal bytes show that reading it lost nothing
    // the binary writer puts out. The next line makes the same check through XML.
    EXPECT_EQ(writeBinary(), binary);
    EXPECT_EQ(write(), xml) << "both forms carry the same tree";
}

// The stored binary form is fixed: the checked-in record (also the fuzzer's binary seed) is what
// the writer makes of the hand-written XML, and it reads into the same tree.
TEST_F(ElementTreePackerTest, TheStoredBinaryFixtureIsWhatTheWriterMakes)
{
    ASSERT_EQ(read(fixture("StoredCombination.xml")), SERI::IStreamer::eOk);
    const std::string xml = write();
    const std::string binary = writeBinary();
    const std::string stored = fixture("StoredCombination.bin");
    // On a difference the new bytes are saved outside the source tree, ready to be compared with
    // the fixture. ADD_FAILURE does not end the test, so the stored record is still read below.
    if (binary != stored)
    {
        const std::string path =
            ::testing::TempDir() + std::to_string(::getpid()) + "_StoredCombination.bin";
        std::ofstream(path, std::ios::binary) << binary;
        ADD_FAILURE() << "the binary form differs from the fixture; written to " << path;
    }
    int open = -1;
    // Reads the stored bytes, not the ones just written. That way a record made earlier has to
    // load even if the writer has changed.
    ASSERT_EQ(readAny(stored, false, open), SERI::IStreamer::eOk);
    EXPECT_EQ(write(), xml);
}

// A stream that ends anywhere before its end fails the load: the streamer reports it, every
// context the packer took is released, the packer holds no tree and no references, and it loads
// the whole stream afterwards.
TEST_F(ElementTreePackerTest, ATruncatedStreamInEitherFormLeavesAnEmptyPackerAndNoContextTaken)
{
    ASSERT_EQ(read(fixture("StoredCombination.xml")), SERI::IStreamer::eOk);
    for (const bool xml : {true, false})
    {
        // The form is written from the tree the packer holds now. In the second round that is the
        // tree reloaded at the end of the first.
        const std::string whole = xml ? write() : writeBinary();
        // Every cut of the binary form once the packer's own part has begun (before it the
        // streamer never reaches the packer); the XML form in steps that reach into every part.
        const std::size_t begin = whole.find(xml ? "<Combination" : "Combination");
        ASSERT_NE(begin, std::string::npos);
        const std::size_t step = xml ? 97 : 1;
        // The whole length is left out by the comparison, so each round passes a text that really
        // is shorter.
        for (std::size_t cut = begin; cut < whole.size(); cut += step)
        {
            // Adds the cut position to any failure inside this scope; without it a failure would
            // not tell which of the many cuts caused it.
            SCOPED_TRACE((xml ? "XML cut at " : "binary cut at ") + std::to_string(cut));
            errors.reports.clear();
            int open = -1;
            EXPECT_NE(readAny(whole.substr(0, cut), xml, open), SERI::IStreamer::eOk);
            // Zero also on failure means the packer released its contexts on the way out of an
            // unfinished load, wherever the data ended.
            EXPECT_EQ(open, 0);
            EXPECT_TRUE(combination().isNull());
            EXPECT_EQ(packer.getPatternReferenceCount(), 0U);
            // Stops at the first bad cut, since neighbouring cuts tend to fail alike and would
            // flood the log.
            if (HasFailure())
            {
                return;
            }
        }
        int open = -1;
        // This reload does two jobs. It shows that the packer still works after all the failed
        // loads, and it refills the packer, which the cuts have left empty, so that the next round
        // has a tree to write as binary.
        ASSERT_EQ(readAny(whole, xml, open), SERI::IStreamer::eOk);
        EXPECT_EQ(open, 0);
        EXPECT_EQ(combination()->getChildCount(), 2);
    }
}

TEST_F(ElementTreePackerTest, ReferenceItemsOfAnotherClassAreDropped)
{
    std::string text = fixture("StoredCombination.xml");
    replaceAll(
        text,
        "<Element "
        "TYPE=\"PatternReference\"><Alias>\"Pattern\"</Alias><ObjectId>41</ObjectId></Element>",
        "<Element TYPE=\"ParameterSet\"><Content SIZE=\"0\"></Content></Element>");
    // Referenced objects follow in reference order: the dropped item's pattern is not stored.
    text.erase(text.find("  <!-- three segments -->"),
               text.find("  <!-- two segments -->") - text.find("  <!-- three segments -->"));
    // An item of another class in the reference list is no error: the state stays eOk. The dropped
    // item also takes no pattern from the stream, or Straight would be matched with the wrong
    // item.
    ASSERT_EQ(read(text), SERI::IStreamer::eOk)
        << (errors.reports.empty() ? "" : errors.reports[0]);
    ASSERT_EQ(combination()->getChildCount(), 1);
    EXPECT_EQ(title(combination()->getChild(0)), "Straight");
    EXPECT_EQ(combination()->getChild(0)->getChildCount(), 2);
}

// Four patterns written by the packer; the second reference item replaced by an item of another
// class and its pattern taken out: the other three load, in their order.
TEST_F(ElementTreePackerTest, AForeignReferenceItemAmongFourLeavesTheOtherThreeInOrder)
{
    // The tree is built through the factory. All four patterns are given the same number 1, so the
    // titles are what tells them apart at the end.
    USP::AElementPtr root(factory->createCombination());
    for (const char* name : {"A", "B", "C", "D"})
        segment(pattern(root.get(), name, 1), "S", 2);
    packer.setCombination(root);
    std::string text = write();
    // Counts from zero, so nth(what, 1) finds the second match, the one that belongs to B.
    // Searching on from at + 1 keeps it from finding the same match again.
    const auto nth = [&](const std::string& what, int n) {
        std::size_t at = 0;
        for (int i = 0; i <= n; ++i)
        {
            at = text.find(what, i == 0 ? 0 : at + 1);
            if (at == std::string::npos)
                ADD_FAILURE() << "no " << n << ". " << what;
        }
        return at;
    };
    const std::size_t reference = nth("<Element TYPE=\"PatternReference\">", 1);
    ASSERT_NE(reference, std::string::npos);
    // The 10 is the length of </Element>, which makes the range include the closing tag.
    const std::size_t referenceEnd = text.find("</Element>", reference) + 10;
    text.replace(reference, referenceEnd - reference,
                 "<Element TYPE=\"ParameterSet\"><Content SIZE=\"0\"></Content></Element>");
    // Looked up after the replacement, because replacing text of another length moves everything
    // behind it. The blank before ID keeps PatternReference from matching.
    const std::size_t second = nth("<Pattern ID=", 1);
    ASSERT_NE(second, std::string::npos);
    const std::size_t secondEnd = text.find("</Pattern>", second) + 10;
    text.erase(second, secondEnd - second);
    // Empties the packer first, so the three patterns found below can only come from the text.
    packer.setCombination(USP::AElementPtr());
    ASSERT_EQ(read(text), SERI::IStreamer::eOk)
        << (errors.reports.empty() ? "" : errors.reports[0]);
    ASSERT_EQ(combination()->getChildCount(), 3);
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i)
        titles.push_back(title(combination()->getChild(i)));
    EXPECT_EQ(titles, (std::vector<std::string>{"A", "C", "D"}));
}

// Shows that two numbers in the text are taken at different times: the references when
// setCombination runs, the property layer when the tree is written.
TEST_F(ElementTreePackerTest, WritingCountsReferencesAndNonActionElements)
{
    USP::AElementPtr root(factory->createCombination());
    root->setProperty(makeParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 1, 0, 9999));
    USP::AElement* first = pattern(root.get(), "A", 1);
    for (int s = 0; s < 3; ++s)
    {
        segment(first, "S", 2 + s);
    }
    USP::AElement* second = pattern(root.get(), "B", 2);
    segment(second, "T", 7);
    segment(second, "U", 2);
    // One combination, two patterns and 3 + 2 segments make 8. The 18 actions do not count.
    EXPECT_EQ(USP::CPropertyLayerStreamer::countElements(root.get()), 8);
    packer.setCombination(root);
    // Added after setCombination on purpose. The pattern has no reference and is not written, so
    // the list stays at 2, yet the property layer counts it and goes from 8 to 9.
    pattern(root.get(), "late", 3);
    const std::string text = write();
    EXPECT_NE(text.find("<PatternReference SIZE=\"2 \">"), std::string::npos);
    EXPECT_NE(text.find("<UserProperties SIZE=\"9 \">"), std::string::npos)
        << "the layer counts the tree as it is when written";
    EXPECT_EQ(countXmlElements(text, "Pattern"), 2) << "only the references of setCombination";
}

TEST_F(ElementTreePackerTest, AStreamerWithoutReferenceListFailsInsteadOfDroppingPatterns)
{
    ASSERT_EQ(read(fixture("StoredCombination.xml")), SERI::IStreamer::eOk);
    std::string text;
    SERI::CStringBufferWriter writer(&text);
    // Patterns are written by way of the reference list. With a null list there is nowhere to put
    // them, so writing has to end in an error and not in a combination without patterns.
    SERI::CObj2XMLStreamer streamer(&writer, nullptr);
    streamer.stream(packer);
    EXPECT_FALSE(streamer.isOk());
}

TEST_F(ElementTreePackerTest, PackerOperations)
{
    USP::AElementPtr none;
    // The x is a marker: without a tree getProperties must leave the caller's string as it is.
    std::string bytes = "x";
    packer.getProperties(PARI::TEMP, bytes);
    EXPECT_EQ(bytes, "x");
    packer.getPatternCopy(none, 0);
    EXPECT_TRUE(none.isNull());

    ASSERT_EQ(read(fixture("StoredCombination.xml")), SERI::IStreamer::eOk);
    USP::AElementPtr copy;
    // The tree has patterns 0 and 1. Index 5 leaves the handle null and reports nothing through it
    // but that.
    packer.getPatternCopy(copy, 5);
    EXPECT_TRUE(copy.isNull());
    packer.getPatternCopy(copy, 1);
    ASSERT_FALSE(copy.isNull());
    // The copy is an object of its own with its segments Run and Tie, so changing it does not
    // touch the packer's tree.
    EXPECT_NE(copy.get(), combination()->getChild(1));
    EXPECT_EQ(copy->getChildCount(), 2);

    // commitTemporaryValues copies TEMP into USER only where TEMP is set and keeps TEMP.
    USP::AElement* main = combination()->getChild(0)->getChild(1);
    // These are plain pointers into the packer's tree and stay valid because the packer keeps that
    // tree until reset() below.
    USP::AElement* intro = combination()->getChild(0)->getChild(0);
    packer.commitTemporaryValues();
    EXPECT_EQ(value(main, PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::USER), 6);
    EXPECT_EQ(value(main, PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::TEMP), 6);
    EXPECT_EQ(value(intro, PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::USER), -12345);

    // The binary layer string carries TEMP values out and back.
    std::string layer;
    packer.getProperties(PARI::TEMP, layer);
    EXPECT_FALSE(layer.empty());
    // Clearing comes between taking the string and putting it back, so the 6 read afterwards must
    // have come from the string; DEFAULT holds 4 and would not explain it.
    packer.clearParameterLayer(PARI::TEMP);
    EXPECT_EQ(value(main, PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::TEMP), -12345);
    packer.setProperties(PARI::TEMP, layer);
    EXPECT_EQ(value(main, PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::TEMP), 6);

    packer.reset();
    EXPECT_TRUE(combination().isNull());
    EXPECT_EQ(packer.getPatternReferenceCount(), 0U);
}

// Checks the effect of a commit across the whole tree: one value may appear in USER and all others
// must stay as they were.
TEST_F(ElementTreePackerTest, CommitTemporaryValuesTakesOneSegmentsThreadTensionIntoUser)
{
    USP::AElementPtr root(factory->createCombination());
    root->setProperty(makeParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 1, 0, 9999));
    USP::AElement* first = pattern(root.get(), "A", 1);
    USP::AElement* edge = segment(first, "Edge", 2);
    USP::AElement* fill = segment(first, "Fill", 3);
    USP::AElement* second = pattern(root.get(), "B", 2);
    USP::AElement* run = segment(second, "Run", 2);
    // All three segments start with the same tension, so a commit that reached the wrong segment
    // would show up as a difference.
    for (USP::AElement* element : {edge, fill, run})
    {
        element->setProperty(makeParameter(PARI::SEW_THREAD_TENSION, 3.5, 0, 10));
    }
    PARI::CParameterHandle tension;
    fill->getOwnProperty(tension, PARI::SEW_THREAD_TENSION);
    // The handle refers to the parameter inside the tree, so setting TEMP here changes fill
    // itself. The test does not delete the variant it hands over.
    tension->setTempValue(new PARI::CVariant(6.25F));
    packer.setCombination(root);

    // Every layer of every key of the tree, before and after.
    auto layers = [&] {
        // Elements are the outer step, then keys, then layers: 6 x 2 x 3 = 36 values. The index
        // worked out below depends on this nesting and on the order of the lists.
        std::vector<double> all;
        for (USP::AElement* element : {root.get(), first, edge, fill, second, run})
        {
            for (int id : {PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::SEW_THREAD_TENSION})
            {
                for (int layer : {PARI::DEFAULT, PARI::USER, PARI::TEMP})
                {
                    all.push_back(layerValue(element, id, layer));
                }
            }
        }
        return all;
    };
    std::vector<double> expected = layers();
    // fill, SEW_THREAD_TENSION, USER
    const std::size_t fillUser = 3 * 6 + 1 * 3 + 1;
    // The index is 22: fill is element 3 with 6 values for each element before it, tension is key
    // 1 with 3 layers, and USER is layer 1. It has to be unset beforehand, or the commit would
    // prove nothing.
    ASSERT_TRUE(std::isnan(expected[fillUser]));
    expected[fillUser] = 6.25;
    packer.commitTemporaryValues();
    const std::vector<double> after = layers();
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        // Two unset values are both NaN and would compare as different, so that pair is accepted
        // explicitly.
        EXPECT_TRUE(after[i] == expected[i] || (std::isnan(after[i]) && std::isnan(expected[i])))
            << "value " << i << ": " << after[i] << " instead of " << expected[i];
    }
}

TEST_F(ElementTreePackerTest, TheGlobalFactoryHandsOutTheOnePacker)
{
    SERI::IComplexType* one = SERI::CGlobalFactory::getInstance().create("ElementTreePacker");
    SERI::IComplexType* two = SERI::CGlobalFactory::getInstance().create("ElementTreePacker");
    EXPECT_EQ(one, two);
    EXPECT_EQ(one, USP::CElementTreePacker::getInstance());
    // From here on one and two point to an object that has ended. They are not compared with
    // fresh, as a new object may be given the same address.
    USP::CElementTreePacker::destroyInstance();
    // Once ended, the factory hands out a new one packer rather than the old.
    SERI::IComplexType* fresh = SERI::CGlobalFactory::getInstance().create("ElementTreePacker");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh, USP::CElementTreePacker::getInstance());
    EXPECT_EQ(SERI::CGlobalFactory::getInstance().create("ElementTreePacker"), fresh);
    // Ends the shared instance again so that no state passes to a later test.
    USP::CElementTreePacker::destroyInstance();
}

// Checks the compressed record twice: with python's zlib, independent of the library's own reader,
// and then with that reader into a second packer.
TEST_F(ElementTreePackerTest, BinaryRecordInflatesToThePackerHeaderAndReadsBack)
{
    ASSERT_EQ(read(fixture("StoredCombination.xml")), SERI::IStreamer::eOk);
    const std::string canonical = write();
    std::string record;
    {
        PLA::CDeflateBufferWriter writer(record, true);
        std::vector<SERI::IReference*> references;
        SERI::CObj2ByteStream streamer(&writer, &references);
        streamer.writeComplexType(packer);
        streamer.flush();
        ASSERT_TRUE(streamer.isOk());
    }
    const std::string path = ::testing::TempDir() + "usp_record_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << record;
    // Python inflates the record, finds the class name, skips a zero byte if one follows, and
    // unpacks six little-endian bytes: an unsigned 16-bit id and a signed 32-bit version. The
    // backslashes are escaped twice, once for C++ and once for the shell's double quotes.
    const std::string command =
        "python3 -c \"import sys, zlib, struct; d = zlib.decompress(open(sys.argv[1], "
        "'rb').read()); "
        "n = b'ElementTreePacker'; i = d.find(n) + len(n); i += d[i:i + 1] == b'\\\\0'; "
        "print(d.find(n), *struct.unpack('<Hi', d[i:i + 6]))\" " +
        path;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // The -1 values remain if python prints nothing, so the checks below fail and do not read
    // unset variables.
    int at = -1, id = -1, version = -1;
    EXPECT_EQ(std::fscanf(pipe, "%d %d %d", &at, &id, &version), 3);
    pclose(pipe);
    std::remove(path.c_str());
    EXPECT_GE(at, 0);
    // A few bytes may stand before the name, so a small range is allowed instead of an exact
    // position.
    EXPECT_LT(at, 8) << "the record starts with the packer's class name";
    EXPECT_EQ(id, 12);
    EXPECT_EQ(version, 2);

    // A fresh packer rules out that anything left from the first load makes the result look right.
    USP::CElementTreePacker back;
    back.setElementFactory(factory);
    {
        PLA::CInflateBufferReader reader(record.data(), static_cast<int>(record.size()));
        std::vector<SERI::IReference*> references;
        SERI::CByteStream2Obj streamer(&reader, &references);
        streamer.readComplexType(back);
        ASSERT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    }
    EXPECT_EQ(back.getObjectId(), 12);
    USP::AElementPtr loaded;
    back.getCombination(loaded);
    // The inflated tree is handed to the first packer because write() streams that one. Its text
    // must equal the one taken before the record was made.
    packer.setCombination(loaded);
    EXPECT_EQ(write(), canonical) << "the binary form carries the same tree";
}
