// The catalog tree: node properties, sorting, path look-up, the walker, feature values, the
// serialised form and the lifetime of folders and their children.
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PCC/CCatalogWalker.h"
#include "persistence/PCC/CatalogFeatureValue.h"
#include "persistence/PCC/ICatalogVisitor.h"
#include "persistence/PCC/IConstCatalogVisitor.h"
#include "persistence/tests/PCCTestTools.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace pcctest;
using PCC::CCatalogEntry;
using PCC::CCatalogEntryHandle;
using PCC::CCatalogFolder;
using PCC::CCatalogFolderHandle;
using PCC::CCatalogNodeHandle;

// Fixture for the tests below. It remembers how many entries and folders were alive when the test
// began, so a test can prove that its own nodes were freed whatever the process-wide pools already
// held.
class CatalogTree : public ::testing::Test
{
protected:
    CatalogTree()
    {
        // The threadsafe style runs the death statement in a freshly started copy of the test
        // program instead of a plain fork, which matters because some tests here start threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        OSSWin32::COSServiceMGR::installDefault();
        // Taken in the constructor, before the test body creates nodes. Nodes created earlier
        // would fall into the baseline and be missing from the counts.
        m_entriesAtStart = CCatalogEntry::getSmallObjectPool().getLiveCount();
        m_foldersAtStart = CCatalogFolder::getSmallObjectPool().getLiveCount();
    }

    // Entries created since the fixture was built and not yet freed. The subtraction is unsigned,
    // so freeing more than were created wraps to a huge number and still fails a comparison with
    // 0.
    std::size_t liveEntries() const
    {
        return CCatalogEntry::getSmallObjectPool().getLiveCount() - m_entriesAtStart;
    }
    std::size_t liveFolders() const
    {
        return CCatalogFolder::getSmallObjectPool().getLiveCount() - m_foldersAtStart;
    }

    // Reduces a node list to its names, keeping the order, so that an expected order can be
    // written as plain strings. The handles must not be null, since each one is dereferenced.
    static std::vector<std::string> names(const std::vector<CCatalogNodeHandle>& nodes)
    {
        std::vector<std::string> out;
        for (const CCatalogNodeHandle& node : nodes)
            out.push_back(node->getName());
        return out;
    }

    std::size_t m_entriesAtStart;
    std::size_t m_foldersAtStart;
};

// Reads the value through the TEMP layer, the layer setTempValue and setTempLong write to. The
// parameter must not be null.
static std::string pccEffectiveString(const PARI::CParameterPtr& parameter)
{
    return parameter->getValue(PARI::TEMP, true)->getString();
}

// Name and size are built from the node's own fields on request, and hasProperty denies them
// because it reports stored properties. The read-only flag differs: hasProperty follows it, false
// after setReadOnly(false) and true after setReadOnly(true).
TEST_F(CatalogTree, NameSizeAndReadOnlyAreAnsweredByTheNodeItself)
{
    CCatalogFolderHandle root = makeRoot("R");
    CCatalogEntryHandle entry(addEntry(root, "abc"));
    entry->setSize(1234);

    PARI::CParameterPtr name = entry->getProperty(PARI::TAV_CATALOG_NODE_NAME);
    ASSERT_FALSE(name.isNull());
    EXPECT_EQ("abc", pccEffectiveString(name));
    // The write reaches just the parameter handed out, so the node keeps the name "abc".
    name->setTempValue(new PARI::CVariant(std::string("renamed")));
    EXPECT_EQ("abc", entry->getName());
    // The first parameter is still held here, so its address cannot be reused, and a different
    // address proves that a new object is built for the second request.
    EXPECT_NE(name.get(), entry->getProperty(PARI::TAV_CATALOG_NODE_NAME).get());
    EXPECT_FALSE(entry->hasProperty(PARI::TAV_CATALOG_NODE_NAME));

    EXPECT_EQ(
        1234,
        entry->getProperty(PARI::TAV_CATALOG_NODE_SIZE)->getValue(PARI::TEMP, true)->getLong());
    EXPECT_FALSE(entry->hasProperty(PARI::TAV_CATALOG_NODE_SIZE));

    PARI::CParameterPtr readOnly = entry->getProperty(PARI::TAV_CATALOG_IS_READ_ONLY);
    ASSERT_FALSE(readOnly.isNull());
    EXPECT_FALSE(readOnly->getValue(PARI::TEMP, true)->getBool());
    entry->setReadOnly(false);
    EXPECT_FALSE(entry->hasProperty(PARI::TAV_CATALOG_IS_READ_ONLY));
    entry->setReadOnly(true);
    EXPECT_TRUE(entry->hasProperty(PARI::TAV_CATALOG_IS_READ_ONLY));
    EXPECT_TRUE(entry->isReadOnly());
}

// setProperty stores a copy, getProperty hands out that one stored object to every caller, and
// getProperties copies again. A change to the parameter passed in therefore never reaches the
// node.
TEST_F(CatalogTree, StoredPropertiesAreSharedCopiesOfWhatWasSet)
{
    CCatalogFolderHandle root = makeRoot("R");
    CCatalogEntryHandle entry(addEntry(root, "e"));
    PARI::CParameterPtr given = makeLong(PARI::TAV_CATALOG_NODE_INDEX, 7);
    entry->setProperty(given);
    // A null parameter is accepted and changes nothing; the count of 1 further down confirms that
    // it left no entry.
    entry->setProperty(PARI::CParameterPtr());

    PARI::CParameterPtr stored = entry->getProperty(PARI::TAV_CATALOG_NODE_INDEX);
    EXPECT_NE(given.get(), stored.get());
    EXPECT_EQ(stored.get(), entry->getProperty(PARI::TAV_CATALOG_NODE_INDEX).get());
    // Changes the caller's object after it was stored. The node must still answer 7, not 8.
    given->setTempLong(8);
    EXPECT_EQ(7, stored->getValue(PARI::TEMP, true)->getLong());

    // Setting the same id again replaces the stored property, 7 by 9, rather than adding a second
    // one.
    entry->setProperty(makeLong(PARI::TAV_CATALOG_NODE_INDEX, 9));
    EXPECT_EQ(
        9, entry->getProperty(PARI::TAV_CATALOG_NODE_INDEX)->getValue(PARI::TEMP, true)->getLong());

    // The set has the index and nothing else: name and size are answered by the node and are not
    // part of the stored properties.
    PARI::CReadParamSet copies = entry->getProperties();
    EXPECT_EQ(1, copies.size());
    EXPECT_NE(entry->getProperty(PARI::TAV_CATALOG_NODE_INDEX).get(),
              copies.findParameter(PARI::TAV_CATALOG_NODE_INDEX));
}

// A property the node does not hold is requested from the factory, which logs "name:id". A miss is
// not remembered, so asking again costs another request, while a successful load is kept in the
// node.
TEST_F(CatalogTree, MissingPropertiesAreAskedFromTheFactoryEveryTime)
{
    CMemoryFactory::LoadLog log;
    CMemoryFactory::Supply supply;
    supply["e"].push_back(
        PARI::CParameterHandle(makeString(PARI::TAV_FEATURE_STRING_VALUE, "lazy").get()));
    CCatalogFolderHandle root = makeRoot("R", &log, &supply);
    CCatalogEntryHandle entry(addEntry(root, "e"));

    EXPECT_TRUE(entry->getProperty(PARI::TAV_FEATURE_LONG_VALUE).isNull());
    EXPECT_FALSE(entry->hasProperty(PARI::TAV_FEATURE_LONG_VALUE));
    // One request came from getProperty and one from hasProperty, which also tries to load before
    // it answers.
    EXPECT_EQ((CMemoryFactory::LoadLog{"e:236", "e:236"}), log);

    EXPECT_EQ("lazy", pccEffectiveString(entry->getProperty(PARI::TAV_FEATURE_STRING_VALUE)));
    EXPECT_TRUE(entry->hasProperty(PARI::TAV_FEATURE_STRING_VALUE));
    // Two misses and one load make three. The hasProperty call just before found the loaded
    // property in the node and added nothing.
    EXPECT_EQ(3u, log.size()) << "a loaded property is not asked for again";

    // Asking for the whole set goes to the factory too, with -1 in place of a single id.
    entry->getProperties();
    EXPECT_EQ("e:-1", log.back());
}

// All criteria must hold, so an empty set matches any node. Name is compared as well, although the
// node computes it instead of storing it.
TEST_F(CatalogTree, MatchingPropertiesComparesEffectiveValuesOfEveryCriterion)
{
    CCatalogFolderHandle root = makeRoot("R");
    CCatalogEntryHandle entry(addEntry(root, "e"));
    entry->setProperty(makeLong(PARI::TAV_CATALOG_NODE_INDEX, 3));

    PARI::CReadParamSet criteria;
    EXPECT_TRUE(entry->matchesProperties(criteria));
    criteria.addParameter(makeString(PARI::TAV_CATALOG_NODE_NAME, "e"));
    criteria.addParameter(makeLong(PARI::TAV_CATALOG_NODE_INDEX, 3));
    EXPECT_TRUE(entry->matchesProperties(criteria));
    criteria.addParameter(makeLong(PARI::TAV_FEATURE_LONG_VALUE, 1));
    EXPECT_FALSE(entry->matchesProperties(criteria)) << "a property the node lacks";
    // Removed again so that the next failure comes from the index alone, 4 against the stored 3.
    criteria.removeParameter(PARI::TAV_FEATURE_LONG_VALUE);
    criteria.addParameter(makeLong(PARI::TAV_CATALOG_NODE_INDEX, 4));
    EXPECT_FALSE(entry->matchesProperties(criteria));
}

// One row of the sort table: the request and the child names expected from it, for the same four
// children each time.
struct CatalogSortCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and use just
    // letters, digits and underscores.
    const char* what;
    // Property id to sort by, or -1 for no key.
    int key;
    bool ascending;
    std::vector<std::string> expected;
};

class CatalogSortOrder : public CatalogTree, public ::testing::WithParamInterface<CatalogSortCase>
{
};

// Natural order: "abc" (index 2, size 30), "ABD" (index 1, size 10), "ab" (no index, size 20),
// "b" (index 3, size 10).
TEST_P(CatalogSortOrder, ChildrenComeInTheRequestedOrder)
{
    const CatalogSortCase& c = GetParam();
    CCatalogFolderHandle root = makeRoot("R");
    struct Child
    {
        const char* name;
        // A negative index means the property is not set at all, which is how "ab" comes to lack
        // one.
        int index;
        int size;
    };
    for (const Child& child :
         {Child{"abc", 2, 30}, Child{"ABD", 1, 10}, Child{"ab", -1, 20}, Child{"b", 3, 10}})
    {
        CCatalogEntry* entry = addEntry(root, child.name);
        entry->setSize(child.size);
        if (child.index >= 0)
            entry->setProperty(makeLong(PARI::TAV_CATALOG_NODE_INDEX, child.index));
    }

    std::vector<CCatalogNodeHandle> sorted;
    root->getSortedChildren(c.key, c.ascending, sorted);
    EXPECT_EQ(c.expected, names(sorted));

    // The iterator must yield the same order as the sorted list, since both receive the same key
    // and direction.
    CCatalogFolder::CCatalogConstIterator iterator = root->getConstIterator(c.key, c.ascending);
    std::vector<std::string> iterated;
    while (root->hasNext(iterator))
        iterated.push_back(root->nextConst(iterator)->getName());
    EXPECT_EQ(c.expected, iterated);
    // Reading past the end is allowed and gives a null handle.
    EXPECT_TRUE(root->nextConst(iterator).isNull());
}

// Names compare without case: "abc" precedes "ABD" because c comes before d, where a
// case-sensitive order would put "ABD" first. Ascending by index leaves the list as it is, 2, 1,
// none, 3, whereas descending really sorts to 3, 2, 1, none. Ties keep their natural order: "ABD"
// and "b" both have size 10 and stay in that sequence, and when no child has the property the
// whole list is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogSortOrder,
    ::testing::Values(
        CatalogSortCase{"NoKeyKeepsNaturalOrder", -1, true, {"abc", "ABD", "ab", "b"}},
        CatalogSortCase{"NoKeyDescendingKeepsNaturalOrder", -1, false, {"abc", "ABD", "ab", "b"}},
        CatalogSortCase{"NamesIgnoreCasePrefixFirst",
                        PARI::TAV_CATALOG_NODE_NAME,
                        true,
                        {"ab", "abc", "ABD", "b"}},
        CatalogSortCase{
            "NamesDescending", PARI::TAV_CATALOG_NODE_NAME, false, {"b", "ABD", "abc", "ab"}},
        CatalogSortCase{"IndexAscendingKeepsNaturalOrder",
                        PARI::TAV_CATALOG_NODE_INDEX,
                        true,
                        {"abc", "ABD", "ab", "b"}},
        CatalogSortCase{"IndexDescendingSortsMissingLast",
                        PARI::TAV_CATALOG_NODE_INDEX,
                        false,
                        {"b", "abc", "ABD", "ab"}},
        CatalogSortCase{
            "SizeAscending", PARI::TAV_CATALOG_NODE_SIZE, true, {"ABD", "b", "ab", "abc"}},
        CatalogSortCase{"MissingPropertyFirstAscending",
                        PARI::TAV_FEATURE_LONG_VALUE,
                        true,
                        {"abc", "ABD", "ab", "b"}}),
    [](const ::testing::TestParamInfo<CatalogSortCase>& info) {
        return std::string(info.param.what);
    });

// A missing value ranks below every present one. Ascending gives none, "a" (y), "b" (x), and
// descending is the exact reverse.
TEST_F(CatalogTree, SortingByAPropertyPutsNodesWithoutItFirstAscendingAndLastDescending)
{
    CCatalogFolderHandle root = makeRoot("R");
    addEntry(root, "x")->setProperty(makeString(PARI::TAV_FEATURE_STRING_VALUE, "b"));
    addEntry(root, "none");
    addEntry(root, "y")->setProperty(makeString(PARI::TAV_FEATURE_STRING_VALUE, "a"));

    std::vector<CCatalogNodeHandle> sorted;
    root->getSortedChildren(PARI::TAV_FEATURE_STRING_VALUE, true, sorted);
    EXPECT_EQ((std::vector<std::string>{"none", "y", "x"}), names(sorted));
    // The vector still holds three nodes from the first call. Three names are expected again, so
    // the call replaces the content instead of appending to it.
    root->getSortedChildren(PARI::TAV_FEATURE_STRING_VALUE, false, sorted);
    EXPECT_EQ((std::vector<std::string>{"x", "y", "none"}), names(sorted));
}

// Unlike getSortedChildren, sortChildren reorders the folder's own list and returns a position
// from which next() walks it. The folder remembers the last request and does nothing when the same
// key and direction come again.
TEST_F(CatalogTree, SortingInPlaceChangesTheLiveListAndSkipsARepeatedRequest)
{
    CCatalogFolderHandle root = makeRoot("R");
    for (const char* name : {"c", "a", "b"})
        addEntry(root, name);

    std::size_t position = root->sortChildren(PARI::TAV_CATALOG_NODE_NAME, true);
    std::vector<std::string> live;
    // next() advances the position it is given and returns a null handle at the end, which ends
    // the loop.
    for (CCatalogNodeHandle node = root->next(position); !node.isNull();
         node = root->next(position))
        live.push_back(node->getName());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), live);

    // A child added after the sort stays last when the same request repeats.
    addEntry(root, "0");
    // A real sort would move "0" to the front, before "a". Finding it last shows that the sort was
    // skipped.
    position = root->sortChildren(PARI::TAV_CATALOG_NODE_NAME, true);
    EXPECT_EQ("0", root->getChildNodeFactory()->getChildren().back()->getName());
    // The other direction is a new request, so the list is sorted to c, b, a, 0. Here "0" is last
    // because it is the smallest name.
    root->sortChildren(PARI::TAV_CATALOG_NODE_NAME, false);
    EXPECT_EQ("0", root->getChildNodeFactory()->getChildren().back()->getName());
    // The position comes from the previous sortChildren call. It reads the list as it stands now,
    // so it yields "c".
    EXPECT_EQ("c", root->next(position)->getName());
}

// Each path part selects a child by exact name. Look-up respects case, unlike sorting by name, so
// the folder "a" and the entry "A" can be siblings and are found separately.
TEST_F(CatalogTree, PathLookUpFollowsFoldersAndStopsAtEntries)
{
    CCatalogFolderHandle root = makeRoot("R");
    CCatalogFolderHandle a = addFolder(root, "a");
    addEntry(a, "b");
    addEntry(root, "e");
    addEntry(root, "A");

    struct Case
    {
        const char* path;
        const char* found;
    };
    // An entry ends the look-up and the rest of the path is ignored, so "e/x" finds "e". A folder
    // needs a match for what follows: "a/" leaves an empty part that names no child and finds
    // nothing, as does the empty path.
    for (const Case& c :
         {Case{"a", "a"}, Case{"a/b", "b"}, Case{"e", "e"}, Case{"e/x", "e"}, Case{"a/", nullptr},
          Case{"A", "A"}, Case{"x", nullptr}, Case{"a/x", nullptr}, Case{"", nullptr}})
    {
        CCatalogNodeHandle node = root->findNode(c.path);
        PCC::CCatalogNodeConstHandle constNode = root->findConstNode(c.path);
        if (c.found == nullptr)
        {
            EXPECT_TRUE(node.isNull()) << c.path;
            EXPECT_TRUE(constNode.isNull()) << c.path;
        }
        else
        {
            ASSERT_FALSE(node.isNull()) << c.path;
            EXPECT_EQ(c.found, node->getName()) << c.path;
            EXPECT_EQ(node.get(), constNode.get()) << c.path;
        }
    }
    EXPECT_EQ(root->findChild("a"), a.get());
    EXPECT_TRUE(root->hasSubFolders());
    EXPECT_FALSE(a->hasSubFolders());
    // Counts direct children: a, e and A. The entry "b" inside "a" is not included.
    EXPECT_EQ(3u, root->getChildCount());
}

// The path lists the ancestors without the node itself and joins them with a backslash, whereas
// findNode splits at a slash, so the result cannot be passed back to a look-up as it is.
TEST_F(CatalogTree, PathNamesTheAncestorsFromTheRootDown)
{
    CCatalogFolderHandle root = makeRoot("R");
    CCatalogFolderHandle folder = addFolder(root, "F");
    CCatalogEntryHandle entry(addEntry(folder, "x"));
    std::string path;
    entry->getPath(path);
    EXPECT_EQ("R\\F", path);
    // The string still holds "R\F" and must come out as "R", so getPath overwrites its argument.
    folder->getPath(path);
    EXPECT_EQ("R", path);
    EXPECT_EQ(folder.get(), entry->getParent().get());
    EXPECT_TRUE(root->getParent().isNull());
    // A root has no ancestors to name, and asking for its path ends the process. Callers have to
    // check getParent first.
    EXPECT_DEATH(root->getPath(path), "CCatalogNode\\.cpp:[0-9]+\\) m_parent != nullptr");
}

// The walker descends into folder F before it reaches its sibling "m2", and returns the first
// entry that matches. The factory's log makes the visiting order visible, since each entry has to
// load the property it is compared on.
TEST_F(CatalogTree, AWalkStopsAtTheFirstMatchDepthFirst)
{
    CMemoryFactory::LoadLog log;
    CMemoryFactory::Supply supply;
    PARI::CParameterPtr key = makeString(PARI::TAV_FEATURE_STRING_VALUE, "k");
    for (const char* name : {"m1", "m2"})
        supply[name].push_back(PARI::CParameterHandle(key.get()));
    CCatalogFolderHandle root = makeRoot("R", &log, &supply);
    CCatalogFolderHandle folder = addFolder(root, "F");
    addEntry(folder, "other");
    addEntry(folder, "m1");
    addEntry(root, "m2");

    PCC::CCatalogWalker walker;
    CCatalogEntryHandle found = walker.walk(root, key);
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ("m1", found->getName());
    // Two requests are logged, for "other" and "m1". Neither folder appears, and nothing is asked
    // after the match.
    EXPECT_EQ((CMemoryFactory::LoadLog{"other:234", "m1:234"}), log) << "m2 is never visited";

    // The walker is reusable, and with criteria a set with every parameter must match.
    PARI::CReadParamSet criteria;
    // This differs from matchesProperties, which accepts an empty set for any node.
    EXPECT_TRUE(walker.walk(root, &criteria).isNull()) << "an empty set matches nothing";
    EXPECT_TRUE(walker.walk(root, static_cast<const PARI::IParameterSet*>(nullptr)).isNull());
    criteria.addParameter(makeString(PARI::TAV_CATALOG_NODE_NAME, "m2"));
    criteria.addParameter(key);
    // "m1" also carries the key, but its name fails the first criterion, so the walk goes on to
    // "m2".
    found = walker.walk(root, &criteria);
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ("m2", found->getName());
    EXPECT_TRUE(walker.walk(root, makeString(PARI::TAV_FEATURE_STRING_VALUE, "none")).isNull());
    // A null start folder gives a null result, the same answer as a walk without a match.
    EXPECT_TRUE(walker.walk(CCatalogFolderHandle(), key).isNull());
}

// Implements both visitor interfaces in one object. The overloads differ in the constness of the
// handle, and each writes its own prefix, so the recorded text tells which one a node called.
class CCatalogRecordingVisitor : public PCC::ICatalogVisitor, public PCC::IConstCatalogVisitor
{
public:
    void visitEntry(const PCC::CCatalogEntryHandle& entry) override
    {
        seen.push_back("entry " + entry->getName());
    }
    void visitFolder(const PCC::CCatalogFolderHandle& folder) override
    {
        seen.push_back("folder " + folder->getName());
    }
    void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override
    {
        seen.push_back("const entry " + entry->getName());
    }
    void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override
    {
        seen.push_back("const folder " + folder->getName());
    }
    // Calls in the order they arrived.
    std::vector<std::string> seen;
};

// accept leads to the mutable overloads and acceptConst to the const ones. Neither descends:
// visiting the root records the root alone, not its child.
TEST_F(CatalogTree, NodesCallTheVisitorOperationOfTheirKind)
{
    CCatalogFolderHandle root = makeRoot("R");
    CCatalogEntryHandle entry(addEntry(root, "e"));
    CCatalogRecordingVisitor visitor;
    root->accept(static_cast<PCC::ICatalogVisitor*>(&visitor));
    entry->accept(static_cast<PCC::ICatalogVisitor*>(&visitor));
    root->acceptConst(&visitor);
    entry->acceptConst(&visitor);
    EXPECT_EQ((std::vector<std::string>{"folder R", "entry e", "const folder R", "const entry e"}),
              visitor.seen);
    EXPECT_EQ(2u, entry->getRefCount()) << "the list's and ours; the visit's handle is gone";

    EXPECT_DEATH(entry->accept(nullptr), "CCatalogEntry\\.cpp:[0-9]+\\) visitor != nullptr");
    EXPECT_DEATH(entry->acceptConst(nullptr), "CCatalogEntry\\.cpp:[0-9]+\\) visitor != nullptr");
    // A node on the stack that no handle refers to. The visit passes a handle to the node, and
    // with a count of 0 that handle would be the sole owner and free the node on release, so both
    // operations insist on an existing holder.
    CCatalogEntry unheld("u", nullptr);
    EXPECT_DEATH(unheld.accept(&visitor), "CCatalogEntry\\.cpp:[0-9]+\\) getRefCount\\(\\) > 0");
    EXPECT_DEATH(unheld.acceptConst(&visitor),
                 "CCatalogEntry\\.cpp:[0-9]+\\) getRefCount\\(\\) > 0");
}

// The expected text contains the source file name and the checked expression, so renaming either
// one breaks this and the other death tests.
TEST_F(CatalogTree, AFolderNeedsAFactory)
{
    EXPECT_DEATH(new CCatalogFolder("f", nullptr, nullptr),
                 "CCatalogFolder\\.cpp:[0-9]+\\) factory != nullptr");
}

// The feature type decides which property holds the value: 1 the long, 4 the string, 6 the bool.
// The type must be set before the value is read, otherwise the process ends.
TEST_F(CatalogTree, FeatureValueLivesInThePropertyItsTypeSelects)
{
    CCatalogFolderHandle root = makeRoot("R");
    CCatalogNodeHandle node(addEntry(root, "e"));
    EXPECT_DEATH(PCC::getFeatureValue(node),
                 "CatalogFeatureValue\\.cpp:[0-9]+\\) !type\\.isNull\\(\\)");

    struct Case
    {
        int type;
        int id;
        PARI::CVariant* value;
    };
    for (const Case& c :
         {Case{1, PARI::TAV_FEATURE_LONG_VALUE, new PARI::CVariant(int32_t(5))},
          Case{4, PARI::TAV_FEATURE_STRING_VALUE, new PARI::CVariant(std::string("s"))},
          Case{6, PARI::TAV_FEATURE_BOOL_VALUE, new PARI::CVariant(true)}})
    {
        PARI::CVariantPtr value(c.value);
        // The same node is reused, so changing its type redirects both the write and the read that
        // follow to another property.
        node->setProperty(makeLong(PARI::TAV_FEATURE_TYPE, c.type));
        PCC::setFeatureValue(node, value);
        PARI::CParameterPtr stored = PCC::getFeatureValue(node);
        ASSERT_FALSE(stored.isNull()) << c.type;
        EXPECT_EQ(c.id, stored->getId());
        EXPECT_TRUE(PARI::CVariant::isEqual(value.get(), stored->getValue(PARI::TEMP, true)));
        EXPECT_NE(value.get(), stored->getValue(PARI::TEMP, true)) << "a copy is stored";
    }
    // Type 7 selects no property: reading gives null, and writing just has to return without
    // ending the process.
    node->setProperty(makeLong(PARI::TAV_FEATURE_TYPE, 7));
    EXPECT_TRUE(PCC::getFeatureValue(node).isNull());
    PCC::setFeatureValue(node, PARI::CVariantPtr(new PARI::CVariant(int32_t(1))));
    EXPECT_TRUE(PCC::getFeatureValue(PCC::CCatalogNodeConstHandle()).isNull());
}

// Entries and folders share the name and the properties in their XML. A folder adds its id, placed
// after the properties, and an entry must not have that element.
TEST_F(CatalogTree, SerialisedFormHoldsNamePropertiesAndFolderId)
{
    CCatalogFolderHandle root = makeRoot("R");
    root->setObjectId(12);
    CCatalogEntryHandle entry(addEntry(root, "pattern"));
    entry->setProperty(makeLong(PARI::TAV_CATALOG_NODE_INDEX, 4));

    auto toXml = [](PCC::CCatalogNode& node) {
        std::string text;
        SERI::CStringBufferWriter writer(&text);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        PCC::CCatalogNode::CStreamer form(node);
        streamer.writeComplexType(form);
        // The text is read right after this, so everything the streamer still holds has to be in
        // the string by then.
        streamer.flush();
        return text;
    };
    const std::string entryXml = toXml(*entry);
    EXPECT_NE(std::string::npos, entryXml.find("CatalogEntry")) << entryXml;
    EXPECT_NE(std::string::npos, entryXml.find("pattern")) << entryXml;
    EXPECT_NE(std::string::npos, entryXml.find("Properties")) << entryXml;
    EXPECT_EQ(std::string::npos, entryXml.find("FolderId")) << entryXml;
    const std::string folderXml = toXml(*root);
    EXPECT_NE(std::string::npos, folderXml.find("CatalogFolder")) << folderXml;
    EXPECT_NE(std::string::npos, folderXml.find("FolderId")) << folderXml;
    EXPECT_LT(folderXml.find("Properties"), folderXml.find("FolderId")) << folderXml;

    // A clone belongs to no folder, and it has its own copies of the properties, so changing one
    // node's property leaves the other's alone.
    CCatalogEntryHandle copy(entry->clone());
    EXPECT_EQ("pattern", copy->getName());
    EXPECT_TRUE(copy->getParent().isNull());
    EXPECT_TRUE(copy->hasProperty(PARI::TAV_CATALOG_NODE_INDEX));
    EXPECT_NE(copy->getProperty(PARI::TAV_CATALOG_NODE_INDEX).get(),
              entry->getProperty(PARI::TAV_CATALOG_NODE_INDEX).get());
}

// The parent's list keeps children alive, so a client needs to hold nothing but the root.
TEST_F(CatalogTree, ATreeIsFreedWithTheLastHandleOnItsRoot)
{
    {
        CCatalogFolderHandle root = makeRoot("R");
        CCatalogFolderHandle folder = addFolder(root, "F");
        addEntry(folder, "x");
        addEntry(root, "y");
        // Drops the client's handle on F. The folder survives through the root's list, which is
        // why two folders are still counted.
        folder.reset();
        EXPECT_EQ(2u, liveEntries());
        EXPECT_EQ(2u, liveFolders());
    }
    EXPECT_EQ(0u, liveEntries());
    EXPECT_EQ(0u, liveFolders());
}

// Children also keep their parent alive. Such mutual references would never be freed, so a folder
// that loses its last outside handle empties its list, and the remaining children then decide how
// long it lives.
TEST_F(CatalogTree, AFolderIsFreedAfterItsLastChild)
{
    CCatalogFolderHandle root = makeRoot("R");
    CCatalogFolderHandle folder = addFolder(root, "F");
    CCatalogEntryHandle kept(addEntry(folder, "kept"));
    addEntry(folder, "dropped");
    root.reset();
    folder.reset();

    // The folder and, through it, the root stay, their lists emptied, while a client holds
    // one of the children.
    EXPECT_EQ(1u, liveEntries());
    EXPECT_EQ(2u, liveFolders());
    // The parent link still works after the client gave up both folder handles: "kept" holds F,
    // and F holds R.
    CCatalogFolderHandle parent = kept->getParent();
    ASSERT_FALSE(parent.isNull());
    EXPECT_EQ("F", parent->getName());
    EXPECT_EQ(0u, parent->getChildCount());
    EXPECT_EQ(0u, parent->getParent()->getChildCount());
    // Giving up this handle frees nothing, because "kept" still refers to F.
    parent.reset();
    EXPECT_EQ(2u, liveFolders());

    // Ends the whole chain: the entry goes first, then F, then R.
    kept.reset();
    EXPECT_EQ(0u, liveEntries());
    EXPECT_EQ(0u, liveFolders());
}

// The iterator holds handles on the children it was created with. Emptying the list does not
// invalidate it, and children added later do not show up in it.
TEST_F(CatalogTree, AnIteratorKeepsItsNodesWhileTheFactoryDropsThem)
{
    CCatalogFolderHandle root = makeRoot("R");
    addEntry(root, "a");
    addEntry(root, "b");
    CCatalogFolder::CCatalogConstIterator iterator = root->getConstIterator(-1, true);
    root->getChildNodeFactory()->releaseChildren();
    addEntry(root, "c");
    // "a" and "b" live through the iterator alone, "c" through the folder's list.
    EXPECT_EQ(3u, liveEntries());

    CCatalogFolder::CCatalogConstIterator copy = iterator;
    EXPECT_EQ("a", root->nextConst(iterator)->getName());
    CCatalogFolder::CCatalogConstIterator copyOfAdvanced = iterator;
    EXPECT_EQ("b", root->nextConst(iterator)->getName());
    EXPECT_FALSE(root->hasNext(iterator));
    EXPECT_EQ("a", root->nextConst(copyOfAdvanced)->getName()) << "a copy starts at the beginning";
    // Overwriting all three iterators gives up the last handles on "a" and "b". One entry is left,
    // the "c" in the list.
    iterator = CCatalogFolder::CCatalogConstIterator();
    copy = iterator;
    copyOfAdvanced = iterator;
    EXPECT_EQ(1u, liveEntries());
}

// Eight threads sort, walk and release their folders while the main thread lets go of its own
// handles. A node freed twice or not at all would show in the final counts.
TEST_F(CatalogTree, HandlesDroppedOnSeveralThreadsFreeTheTreeOnce)
{
    CCatalogFolderHandle root = makeRoot("R");
    std::vector<CCatalogFolderHandle> folders;
    for (int i = 0; i < 8; ++i)
    {
        folders.push_back(addFolder(root, "F" + std::to_string(i)));
        for (int j = 0; j < 20; ++j)
            addEntry(folders.back(), "e" + std::to_string(j));
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
    {
        // Each thread captures its own copy of the handle, so its folder outlives folders.clear()
        // below. The lambda is mutable because it resets that copy.
        threads.emplace_back([folder = folders[i]]() mutable {
            std::vector<CCatalogNodeHandle> children;
            for (int round = 0; round < 20; ++round)
            {
                // Even rounds sort ascending and odd ones descending, so the requested order
                // changes each time. The vector is refilled in every round.
                folder->getSortedChildren(PARI::TAV_CATALOG_NODE_NAME, round % 2 == 0, children);
                PCC::CCatalogWalker walker;
                walker.walk(folder, makeString(PARI::TAV_CATALOG_NODE_NAME, "e19"));
            }
            // Keep a few children beyond the folder's last handle.
            children.resize(3);
            // The folder handle goes before the children, so the three kept children are released
            // last and may be what finally frees the folder.
            folder.reset();
            children.clear();
        });
    }
    // Done while the threads may still be running, so that the final release of a node can happen
    // on any of them.
    folders.clear();
    root.reset();
    // The counts are meaningful only after every thread has given up its handles.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0u, liveEntries());
    EXPECT_EQ(0u, liveFolders());
}

// The last handle on a folder and the last handle on its only child go on two threads at the
// same moment: exactly one of them deletes the folder.
TEST_F(CatalogTree, AFolderAndItsLastChildReleasedTogetherFreeTheFolderOnce)
{
    // How the two releases interleave varies from run to run, so the race is repeated many times
    // with a new tree each round.
    for (int round = 0; round < 500; ++round)
    {
        CCatalogFolderHandle root = makeRoot("R");
        CCatalogEntryHandle child(addEntry(root, "e"));
        // Takes the child out of the folder's list. After this, "child" is the last handle on the
        // entry, and the folder is held by "root" and by its child.
        root->getChildNodeFactory()->releaseChildren();
        std::atomic<int> ready{0};
        // A meeting point: each side adds one and waits until the count is 2, so neither release
        // starts before both threads have arrived. Both sides must call it, or the other would
        // wait forever.
        auto together = [&ready] {
            ready.fetch_add(1);
            while (ready.load() < 2)
                std::this_thread::yield();
        };
        std::thread other([&] {
            together();
            child.reset();
        });
        together();
        root.reset();
        // The other thread uses this round's locals by reference, so it has to finish before they
        // are counted on or go out of scope.
        other.join();
        ASSERT_EQ(0u, liveFolders()) << round;
        ASSERT_EQ(0u, liveEntries()) << round;
    }
}
