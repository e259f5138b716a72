// The machine's own stitch patterns on a fresh data folder: every entry of every internal stitch
// folder is read through its folder's catalog reader into the element tree packer, first from its
// import file and then, on a second storage handler over the same folder, from the archive the
// import stored it in. Each load has the per-level counts that python3's XML parser finds in the
// file, the titles and key values of a small table, and writes back the file byte for byte. The
// archive records inflate with python3's zlib to their class headers.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CElementDefaultFactory.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPProcessingSupport.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "persistence/PLA/CArchiveBasedDevice.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAInternalDeviceTestTools.h"
#include "platform/win/tests/WinFileFaults.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "tests/InternalStitchSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace stitchtest
{

namespace fs = std::filesystem;
using plaplaces::CAnswer;
using namespace stitchsupport;

// Every line a command prints.
std::vector<std::string> run(const std::string& command)
{
    // The list holds standard output only. Callers that also want error text add 2>&1 to the
    // command, so that a Python traceback lands among the lines and spoils the comparison that
    // follows.
    std::vector<std::string> lines;
    // From the root: an earlier test may have left the process in a folder it removed.
    FILE* pipe = popen(("cd / && " + command).c_str(), "r");
    // A pipe that can't be opened gives an empty list, not an exception.
    if (pipe == nullptr)
        return lines;
    // fgets takes at most 511 characters at a time, so a longer output line would come back as two
    // entries. Scripts run through here have to print short lines.
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
        std::string text(line);
        // Both line-end characters go, in whatever order they stand. A blank output line stays in
        // the list as an empty string, so positions in the list match the lines printed.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines.push_back(text);
    }
    // The exit status is not passed on; a caller judges a command by what it printed.
    pclose(pipe);
    return lines;
}

// A key's DEFAULT value as a number (bools as 0 and 1); NaN when the element does not own it.
double ownValue(USP::AElement* element, int id)
{
    // The handle stays null when the element itself has no such key, and the lookup below then
    // yields no value.
    PARI::CParameterHandle property;
    element->getOwnProperty(property, id);
    const PARI::CVariant* value =
        property.isNull() ? nullptr : property->getValue(PARI::DEFAULT, false);
    // NaN equals nothing, itself included, so a missing key fails its check even where the table
    // expects 0. With 0 as the answer here, a row such as {0, 1, SEW_SEGMENT_CHANGE, 0} would pass
    // on a segment that lacks the key.
    if (value == nullptr)
        return std::nan("");
    switch (value->getType())
    {
    case PARI::VT_BOOL:
        return value->getBool() ? 1 : 0;
    case PARI::VT_LONG:
        return value->getLong();
    // A value such as 0.37 is not exact in 32 bits and differs from the table's double. The
    // comparison in checkLoaded therefore narrows both sides to float.
    case PARI::VT_FLOAT:
        return value->getFloat();
    // Types that have no number here are treated like a missing key, so a check on one of them
    // can't pass.
    default:
        return std::nan("");
    }
}

std::string titleOf(USP::AElement* element)
{
    std::string title;
    element->getTitle(title);
    return title;
}

// One expected key value and the place in the tree where it is looked up. Both indexes count
// children from 0. With pattern -1 the segment index is ignored, which is why the combination rows
// can write {-1, 0, key, value}.
struct SCheck
{
    int pattern; // -1: the combination
    int segment; // -1: the pattern itself
    int key;
    double value;
};

// What one stitch file must hold. The patterns are titles in child order, so comparing the list
// checks the number of patterns too. The checks may be empty, as for the feed dog balance files,
// and then titles and level counts are all that is compared.
struct SExpected
{
    std::string title;
    std::vector<std::string> patterns;
    std::vector<SCheck> checks;
};

// What the files hold, by "<folder>/<entry>".
const std::map<std::string, SExpected>& expectedEntries()
{
    using namespace PARI;
    // A new stitch file needs a row here: the import test compares the number of rows with the
    // number of files, and checkLoaded fails for a name that has none. The table is built at the
    // first call and lives until the program ends, so references and iterators into it stay valid.
    static const std::map<std::string, SExpected> table = {
        {"Practical/1.xml",
         {"Straight stitch",
          {"Straight stitch"},
          {{0, 0, SEW_SEGMENT_REPEAT_COUNT, 0}, {0, -1, SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, 0}}}},
        {"Practical/2.xml",
         {"Zigzag",
          {"Zigzag"},
          {{0, 0, SEW_SEGMENT_REPEAT_COUNT, 6}, {0, -1, SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, 0}}}},
        {"Buttonhole/1.xml",
         {"Buttonhole stitch counter",
          {"Buttonhole stitch counter"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 2},
           {0, 1, SEW_STITCH_COUNTER_IS_ACTIVE, 1},
           {0, 1, SEW_SEGMENT_CHANGE, 0},
           {0, 1, SEW_STITCH_COUNTER_AMOUNT, 0}}}},
        {"Buttonhole/2.xml",
         {"Buttonhole stitch counter replay",
          {"Buttonhole stitch counter replay"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 3},
           {0, -1, SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.37},
           {0, 1, SEW_STITCH_COUNTER_IS_ACTIVE, 1},
           {0, 1, SEW_STITCH_COUNTER_AMOUNT, 14},
           {0, 3, SEW_STITCH_COUNTER_AMOUNT, 14}}}},
        {"Buttonhole/3.xml",
         {"Buttonhole manual",
          {"Buttonhole manual"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 4},
           {0, 1, SEW_BREAK_AT_END, 1},
           {0, 1, SEW_SEGMENT_CHANGE, 0},
           {0, 3, SEW_SEGMENT_CHANGE, 0}}}},
        {"Buttonhole/4.xml",
         {"Buttonhole length measured",
          {"Buttonhole length measured"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 5},
           {0, 1, SEW_LMS_IS_ACTIVE, 1},
           {0, 1, SEW_LMS_CURRENT_LENGTH, 0},
           {0, 1, SEW_SEGMENT_SCALE_X, 1}}}},
        {"Buttonhole/5.xml",
         {"Buttonhole millimetre counter",
          {"Buttonhole millimetre counter"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 6},
           {0, 1, SEW_MM_COUNTER_IS_ACTIVE, 1},
           {0, 1, SEW_MM_COUNTER_AMOUNT, 0}}}},
        {"Buttonhole/6.xml",
         {"Buttonhole millimetre counter replay",
          {"Buttonhole millimetre counter replay"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 7},
           {0, 1, SEW_MM_COUNTER_IS_ACTIVE, 1},
           {0, 1, SEW_MM_COUNTER_AMOUNT, 12},
           {0, 3, SEW_MM_COUNTER_AMOUNT, -12}}}},
        {"PatternFamilies/1.xml",
         {"Buttonhole stitch counter",
          {"Buttonhole stitch counter"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 2}, {0, 1, SEW_STITCH_COUNTER_IS_ACTIVE, 1}}}},
        {"PatternFamilies/2.xml",
         {"Buttonhole manual",
          {"Buttonhole manual"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 4}, {0, 1, SEW_BREAK_AT_END, 1}}}},
        {"PatternFamilies/3.xml",
         {"Buttonhole millimetre counter",
          {"Buttonhole millimetre counter"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 6}, {0, 1, SEW_MM_COUNTER_IS_ACTIVE, 1}}}},
        {"Decorative/1.xml",
         {"Tapered satin",
          {"Tapered satin"},
          {{0, -1, SEW_TAPERING_IS_ACTIVE, 1},
           {0, -1, SEW_PATTERN_TAPERING_ANGLE, 45},
           {0, -1, SEW_PATTERN_TAPERING_LENGTH, 40},
           {0, 0, SEW_SEGMENT_TAPERING_ANGLE, 45},
           {0, 1, SEW_SEGMENT_TAPERING_ANGLE, 0},
           {0, 2, SEW_SEGMENT_TAPERING_ANGLE, -45},
           {0, 1, SEW_SEGMENT_LENGTH, 30}}}},
        {"Decorative/2.xml",
         {"Tapered satin, manual length",
          {"Tapered satin, manual length"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 4},
           {0, -1, SEW_PATTERN_TAPERING_ANGLE, 30},
           {0, 0, SEW_SEGMENT_TAPERING_ANGLE, 30},
           {0, 1, SEW_SEGMENT_CHANGE, 0}}}},
        {"SewAlphabets/1.xml",
         {"A",
          {"A"},
          {{0, -1, SEW_PATTERN_IS_ALPHABET_TYPE, 1},
           {0, -1, SEW_PATTERN_ASCII_VALUE, 65},
           {0, -1, SEW_BASELINE_POSITION, 0}}}},
        {"Utility/1.xml",
         {"Connecting stitch",
          {"Connecting stitch"},
          {{0, -1, SEW_PATTERN_TYPE, 44},
           {0, -1, SEW_PATTERN_ORIENTATION_ANGLE, 0},
           {0, 0, SEW_MM_COUNTER_AMOUNT, 9}}}},
        {"Utility/2.xml",
         {"Securing stitches",
          {"Securing stitches"},
          {{0, -1, SEW_PATTERN_TYPE, 31}, {0, -1, SEW_INSERT_SECURING_STITCHES, 1}}}},
        {"Utility/3.xml",
         {"Securing stitch data", {"Securing stitch data"}, {{0, -1, SEW_PATTERN_TYPE, 37}}}},
        {"Utility/4.xml",
         {"Securing on position", {"Securing on position"}, {{0, -1, SEW_PATTERN_TYPE, 38}}}},
        {"Utility/5.xml",
         {"Securing in line", {"Securing in line"}, {{0, -1, SEW_PATTERN_TYPE, 39}}}},
        {"Utility/6.xml", {"Tie-up regular", {"Tie-up regular"}, {{0, -1, SEW_PATTERN_TYPE, 43}}}},
        {"Utility/7.xml",
         {"Tie-up step stitch", {"Tie-up step stitch"}, {{0, -1, SEW_PATTERN_TYPE, 48}}}},
        {"Utility/8.xml",
         {"Tie-up decorative stitch",
          {"Tie-up decorative stitch"},
          {{0, -1, SEW_PATTERN_TYPE, 49}}}},
        {"Utility/9.xml",
         {"Tie-up buttonhole", {"Tie-up buttonhole"}, {{0, -1, SEW_PATTERN_TYPE, 50}}}},
        {"Quilt/1.xml",
         {"Stipple",
          {"Stipple"},
          {{0, -1, SEW_PATTERN_REPEAT_COUNT, 3},
           {0, 1, SEW_SEGMENT_REPEAT_COUNT, 4},
           {0, 1, SEW_SEGMENT_CHANGE, 0}}}},
        {"MyCombination/1.xml",
         {"My combination",
          {"A", "Connecting stitch", "Securing stitches"},
          {{-1, 0, SEW_COMBINATION_REPEAT_COUNT, 2}, {1, -1, SEW_PATTERN_TYPE, 44}}}},
        {"SrcFeedDogBalanceStitches/1.xml", {"Feed dog balance", {"Feed dog balance"}, {}}},
        {"SrcDurationRunStitches/1.xml",
         {"Duration run", {"Duration run"}, {{0, 0, SEW_SEGMENT_REPEAT_COUNT, 0}}}},
        {"PTButtonhole/1.xml",
         {"Buttonhole manual",
          {"Buttonhole manual"},
          {{-1, 0, SEW_LENGTH_CONTROL_MODE, 4}, {0, 1, SEW_BREAK_AT_END, 1}}}},
        {"PTFeedDogBalanceStitches/1.xml",
         {"Production feed dog balance", {"Production feed dog balance"}, {}}},
        {"ZLT/1.xml",
         {"Free-motion straight",
          {"Free-motion straight"},
          {{0, 0, SEW_SEGMENT_REPEAT_COUNT, 0}, {0, -1, SEW_INSERT_SECURING_STITCHES, 0}}}},
        {"ZLT/2.xml",
         {"Free-motion zigzag",
          {"Free-motion zigzag"},
          {{0, 0, SEW_SEGMENT_REPEAT_COUNT, 0}, {0, -1, SEW_INSERT_SECURING_STITCHES, 0}}}},
    };
    return table;
}

// Combinations, patterns, segments and actions of each file, as python3's own parser counts
// them, by "<folder>/<entry>".
std::map<std::string, std::vector<int>> countedByPython(const fs::path& folder)
{
    // The script travels inside double quotes on a shell command line, so it may use single quotes
    // only, and no dollar sign or backtick. An element counts for a level when either its tag or
    // its TYPE attribute is the level's name, and iter() includes the root itself. A printed line
    // is the entry name followed by the four counts.
    const std::string script =
        "import os, sys, xml.etree.ElementTree as E\n"
        "top = sys.argv[1]\n"
        "for d in sorted(os.listdir(top)):\n"
        "  for f in sorted(os.listdir(os.path.join(top, d))):\n"
        "    r = E.parse(os.path.join(top, d, f)).getroot()\n"
        "    n = lambda k: sum(1 for e in r.iter() if e.tag == k or e.get('TYPE') == k)\n"
        "    print(d + '/' + f, n('Combination'), n('Pattern'), n('Segment'), n('Action'))\n";
    std::map<std::string, std::vector<int>> counts;
    for (const std::string& line :
         run("python3 -c \"" + script + "\" " + folder.string() + " 2>&1"))
    {
        // The line is split at blanks, so folder and file names must not contain any.
        std::istringstream in(line);
        std::string name;
        // The -1 marks counts that were not read. An error line from python3 lands in the map as
        // well, under its first word: "Traceback (most recent call last):" becomes the key
        // Traceback with 0, -1, -1, -1, which matches no loaded tree.
        std::vector<int> levels(4, -1);
        in >> name >> levels[0] >> levels[1] >> levels[2] >> levels[3];
        counts[name] = levels;
    }
    return counts;
}

} // namespace stitchtest

// Fixture for tests that go through the storage handler. Each test gets its own data folder with
// the assembled stitch data and newly created factories. The handler is left to the test to start,
// because one test starts it twice over the same folder to see first the import and then the
// stored records.
class InternalStitches : public plaplaces::CPlacesFixture
{
protected:
    void SetUp() override
    {
        plaplaces::CPlacesFixture::SetUp();
        // The ASSERT inside copyStitchData ends only that helper. The wrapper makes SetUp stop as
        // well, so the factories are not built over an incomplete folder.
        ASSERT_NO_FATAL_FAILURE(stitchsupport::copyStitchData(folder.data()));
        // The prefix is a static setting of the loader, not part of a handler, and is in place
        // before a test calls startHandler.
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);

        // The order matters: the operand factory has to exist before the element factory can be
        // given it, and the packer receives the element factory last, when it is ready to build
        // elements.
        USP::COperandFactory::createInstance();
        USP::CElementFactory::create();
        factory = USP::CElementFactory::getInstance();
        factory->setOperandFactory(USP::COperandFactory::getInstance());
        factory->setErrorHandler(&errors);
        packer.setElementFactory(factory);
    }
    void TearDown() override
    {
        // This also runs after a test that has already stopped and dropped its handler, as the
        // import test does, so stopHandler has to accept that.
        stopHandler();
        // The packer is a member and outlives this function. It is emptied here, while the
        // factories behind its elements still exist.
        packer.reset();
        USP::CElementFactory::destroy();
        USP::COperandFactory::destroyInstance();
        // Made on first use by the reads; the next test starts without their default values.
        USP::CElementDefaultFactory::destroy();
        // Some tests have destroyed this factory themselves by now; the second call must do no
        // harm.
        USP::CMachineDefaultFactory::destroy();
        plaplaces::CPlacesFixture::TearDown();
    }

    using SEntry = stitchsupport::SEntry;

    // Every device answers its catalog with the folder alone.
    static std::map<std::string, SEntry>
    listEntries(const PLA::CPersistenceMGR::DeviceList& devices)
    {
        return stitchsupport::listEntries(devices, true);
    }

    // Reads one entry into the packer through its device's catalog reader.
    bool load(const SEntry& entry)
    {
        // The device hands its result to the answer object instead of returning it. The reader in
        // it stays null when the device answers with an error.
        plaplaces::CAnswer answer;
        entry.device->openReader(entry.entry, &answer);
        // False covers two failures: the device gave no reader, or the reader could not fill the
        // packer. A test that has to tell them apart calls openReader with its own answer object.
        return !answer.reader.isNull() && answer.reader->readObject(&packer);
    }

    // Writes the tree that is in the packer at this moment, so it has to follow a successful load.
    // The result includes the outer OBJECT element and can be compared with a whole file.
    std::string writeXml()
    {
        std::string text;
        // The output owns the buffer writer through the counted pointer, while the writer only
        // points at the local text. The text is declared first and so outlives both.
        SERI::CTextFileOutput out(RcPtr<BTI::ITypedWriter>(new SERI::CStringBufferWriter(&text)),
                                  SERI::CTextFileOutput::eXml);
        out.writeComplexType(packer);
        // Without the flush, characters still held by the output could be absent from the text
        // that is returned.
        out.flush();
        EXPECT_TRUE(out.isOk());
        return text;
    }

    // Compares the tree now in the packer with python3's counts and with the table row for the
    // name. An ASSERT in here ends this function only; the caller goes on with its next check for
    // the same entry.
    void checkLoaded(const std::string& name, const std::vector<int>& pythonCounts)
    {
        USP::AElementPtr root;
        packer.getCombination(root);
        ASSERT_FALSE(root.isNull()) << name;
        // The order is combinations, patterns, segments, actions, as the Python script prints
        // them. One pattern with a single segment of two actions gives 1, 1, 1, 2.
        std::vector<int> counts = {1, root->getChildCount(), 0, 0};
        for (int p = 0; p < root->getChildCount(); ++p)
        {
            USP::AElement* pattern = root->getChild(p);
            // Segments are added up over all patterns and, below, actions over all segments. The
            // totals can be compared with a flat count of the file, but they don't show under
            // which parent a child hangs.
            counts[2] += pattern->getChildCount();
            for (int s = 0; s < pattern->getChildCount(); ++s)
                counts[3] += pattern->getChild(s)->getChildCount();
        }
        EXPECT_EQ(counts, pythonCounts) << name;

        // Every entry counts its own repeats, and a load starts the count afresh.
        EXPECT_FALSE(
            std::isnan(stitchtest::ownValue(root.get(), PARI::SEW_COMBINATION_REPEAT_COUNT)))
            << name;
        // The same key carries two numbers: the DEFAULT layer holds how often to repeat, the TEMP
        // layer the running count. For MyCombination/1.xml that is 2 and, after a load, 0.
        PARI::CParameterHandle repeats;
        root->getOwnProperty(repeats, PARI::SEW_COMBINATION_REPEAT_COUNT);
        ASSERT_FALSE(repeats.isNull()) << name;
        const PARI::CVariant* temp = repeats->getValue(PARI::TEMP, false);
        ASSERT_NE(temp, nullptr) << name;
        EXPECT_EQ(temp->getLong(), 0) << name;

        const auto found = stitchtest::expectedEntries().find(name);
        // A file without a row stops here, before the end iterator would be dereferenced.
        ASSERT_NE(found, stitchtest::expectedEntries().end()) << name << " is not in the table";
        const stitchtest::SExpected& expected = found->second;
        EXPECT_EQ(stitchtest::titleOf(root.get()), expected.title) << name;
        // The lists are compared whole, so an additional, absent or reordered pattern shows up as
        // well as a wrong title.
        std::vector<std::string> titles;
        for (int p = 0; p < root->getChildCount(); ++p)
            titles.push_back(stitchtest::titleOf(root->getChild(p)));
        EXPECT_EQ(titles, expected.patterns) << name;
        for (const stitchtest::SCheck& check : expected.checks)
        {
            // The walk starts at the root and goes down as far as the indexes say: {-1, 0} stays
            // at the combination, {0, -1} stops at the first pattern, and {0, 1} reaches the
            // second segment of the first pattern.
            USP::AElement* element = root.get();
            if (check.pattern >= 0)
                element = root->getChild(check.pattern);
            // The null test keeps the step to the segment from going through an absent pattern, so
            // the ASSERT below can name the entry and key.
            if (element != nullptr && check.pattern >= 0 && check.segment >= 0)
                element = element->getChild(check.segment);
            ASSERT_NE(element, nullptr) << name << " key " << check.key;
            EXPECT_FLOAT_EQ(stitchtest::ownValue(element, check.key), check.value)
                << name << " key " << check.key;
        }
    }

    // A borrowed pointer to the factory singleton, valid from SetUp until TearDown destroys it.
    USP::CElementFactory* factory = nullptr;
    // Collects what the element factory reports. The reports add up over several loads, so a test
    // clears them before a load whose reports it wants to judge alone.
    USPTest::CRecordingErrorHandler errors;
    // Target of load and source of writeXml and checkLoaded. It holds one combination at a time,
    // so whatever is wanted from an entry must be taken before the next load.
    USP::CElementTreePacker packer;
};

// Two passes run over one data folder. In the first the handler finds the import files and stores
// them in the archive. The second uses a new handler, with the import files gone, so a correct
// tree can only come from the stored records.
TEST_F(InternalStitches, EveryEntryLoadsFromItsImportFileAndFromTheArchiveAndWritesItBack)
{
    // Counts and reference text come from the source tree, because the copies in the data folder
    // disappear as they are imported.
    const std::filesystem::path source = stitchtest::sourceData() / stitchtest::STITCH_FOLDERS;
    const std::map<std::string, std::vector<int>> pythonCounts =
        stitchtest::countedByPython(source);
    // Stops the test when python3 failed or a file or row was added on one side only. The lookups
    // by name further down rely on both sides having the same entries.
    ASSERT_EQ(pythonCounts.size(), stitchtest::expectedEntries().size())
        << "one file per table row";

    // Lives outside the loop over the entries, since the ids must differ across all folders, not
    // just within one file.
    std::set<uint16_t> patternIds;
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass == 0 ? "imported" : "from the archive");
        // The handler is started inside the loop so that the second pass has nothing left in
        // memory from the first.
        startHandler();
        const PLA::CPersistenceMGR::DeviceList devices =
            PLA::CPersistenceMGR::createInternalDevices(handler.get());
        const std::map<std::string, SEntry> entries = listEntries(devices);
        // Both name lists come from sorted maps, so a plain comparison finds a file that no
        // catalog lists as well as a catalog entry that has no file.
        std::vector<std::string> names;
        for (const auto& [name, entry] : entries)
            names.push_back(name);
        std::vector<std::string> files;
        for (const auto& [name, counts] : pythonCounts)
            files.push_back(name);
        EXPECT_EQ(names, files) << "every file is listed in its folder's catalog, and only they";

        for (const auto& [name, entry] : entries)
        {
            errors.reports.clear();
            packer.reset();
            // With the id set to 0 first, the comparison below can't be satisfied by an id that
            // was left over from the previous entry.
            packer.setObjectId(0);
            ASSERT_TRUE(load(entry)) << name;
            // The message after an expectation is built only when it fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(errors.reports.empty()) << name << ": " << errors.reports.front();
            // The id the packer received from the load must be the one the catalog entry carries,
            // as that is how the stored record is found again.
            EXPECT_EQ(packer.getObjectId(), PLA::CArchiveBasedDevice::objectIdOf(*entry.entry))
                << name;
            checkLoaded(name, pythonCounts.at(name));
            // In the second pass this also proves that nothing was lost or changed on the way into
            // the archive and back.
            EXPECT_EQ(writeXml(), stitchtest::readFile(source / name)) << name << " written back";
            if (pass == 0)
            {
                // Ids are gathered in the first pass only. The second reads the same patterns
                // again, and every one of their ids would count as a duplicate.
                USP::AElementPtr root;
                packer.getCombination(root);
                for (int p = 0; p < root->getChildCount(); ++p)
                {
                    // The patterns of all folders are stored under one class, PatternReference,
                    // whose records are told apart by this id. Two patterns with the same id would
                    // share a record.
                    const uint16_t id = root->getChild(p)->getObjectId();
                    EXPECT_TRUE(patternIds.insert(id).second)
                        << name << ": pattern id " << id << " is used twice";
                }
            }
            if (pass == 0)
            {
                EXPECT_FALSE(has("V/SEW_DATA/INTERN_SEW_STITCHES/" + name))
                    << "the import file goes once it is stored";
            }
        }
        // The handler is stopped and then dropped, so the next pass opens the archive from what
        // was written to the folder.
        stopHandler();
        handler.reset();
    }
}

// The packer that the global class factory hands out is the package's one packer: reads through
// the persistence layer, those that load and those that fail, fill it and never end it (under
// AddressSanitizer a reader that deleted it would fail here).
TEST_F(InternalStitches, ReadsThroughThePersistenceLayerLeaveTheFactorysPackerAlive)
{
    // The factory is asked for the packer by class name, as a reader would do it. It hands back a
    // plain pointer to the singleton, and whoever receives it must not delete it.
    SERI::IComplexType* made = SERI::CGlobalFactory::getInstance().create("ElementTreePacker");
    auto* single = dynamic_cast<USP::CElementTreePacker*>(made);
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single, USP::CElementTreePacker::getInstance());
    // This is not the fixture's packer, so it needs the element factory set separately before it
    // can build a tree.
    single->setElementFactory(factory);

    startHandler();
    const PLA::CPersistenceMGR::DeviceList devices =
        PLA::CPersistenceMGR::createInternalDevices(handler.get());
    const auto entries = listEntries(devices);
    ASSERT_FALSE(entries.empty());
    const SEntry& practical = entries.at("Practical/2.xml");
    // An entry in a real folder with an id but neither a file nor a record behind it: the
    // Practical folder holds 1.xml and 2.xml only.
    SDDI::CEntryHandle noRecord(
        new PCC::CCatalogEntry("9.xml", practical.entry->getParentFolder()));
    // The id is what gets this entry past openReader. Without one the device answers with an error
    // and gives no reader, and the failing readObject below would not be reached.
    noRecord->setProperty(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_PERSISTENT_OBJECT_ID, new PARI::CVariant(int32_t(99)))));
    // The first round imports every file, the second reads the stored records.
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& [name, entry] : entries)
        {
            plaplaces::CAnswer answer;
            entry.device->openReader(entry.entry, &answer);
            ASSERT_FALSE(answer.reader.isNull()) << name;
            EXPECT_TRUE(answer.reader->readObject(made)) << name;
            // Asking again after each read must give the same address; a different one would mean
            // that the read had ended the packer and a new one was made.
            EXPECT_EQ(SERI::CGlobalFactory::getInstance().create("ElementTreePacker"), made);
        }
        plaplaces::CAnswer answer;
        // The failing read comes at the end of each round, so the second round, and the read after
        // the loop, also show that the packer still works after a failure.
        practical.device->openReader(noRecord, &answer);
        ASSERT_FALSE(answer.reader.isNull());
        EXPECT_FALSE(answer.reader->readObject(made)) << "no import file and no stored record";
    }
    EXPECT_EQ(USP::CElementTreePacker::getInstance(), single);
    // The address alone doesn't prove that the object is still usable, so one more entry is read
    // and its title looked up in the tree.
    plaplaces::CAnswer answer;
    practical.device->openReader(practical.entry, &answer);
    ASSERT_TRUE(answer.reader->readObject(single));
    USP::AElementPtr root;
    single->getCombination(root);
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(stitchtest::titleOf(root.get()), "Zigzag");
    // TearDown looks after the fixture's packer, not this one. It is emptied and destroyed here,
    // while the element factory that its elements came from still exists.
    single->reset();
    USP::CElementTreePacker::destroyInstance();
}

// Works in three steps: loading each entry makes sure its records are stored and yields their ids,
// the raw bytes are then copied from the archive into files, and python3 inflates these files and
// prints the header of each.
TEST_F(InternalStitches, ArchiveRecordsInflateToTheirClassHeaders)
{
    startHandler();
    const PLA::CPersistenceMGR::DeviceList devices =
        PLA::CPersistenceMGR::createInternalDevices(handler.get());
    // Names one stored record: the class it is filed under and its id within that class.
    struct SRecord
    {
        std::string className;
        uint16_t id;
    };
    std::vector<SRecord> records;
    for (const auto& [name, entry] : listEntries(devices))
    {
        ASSERT_TRUE(load(entry)) << name;
        // The folder part of the entry name serves as the class name: "Practical/2.xml" gives
        // Practical. The patterns have records of their own, added below under PatternReference.
        records.push_back({name.substr(0, name.find('/')), packer.getObjectId()});
        USP::AElementPtr root;
        packer.getCombination(root);
        for (int p = 0; p < root->getChildCount(); ++p)
            records.push_back({"PatternReference", root->getChild(p)->getObjectId()});
    }
    ASSERT_FALSE(records.empty());

    // The stored records as the archive hands them out, one file each.
    std::string command =
        "python3 -c \"import sys, zlib, struct\n"
        "for p in sys.argv[1:]:\n"
        "  d = zlib.decompressobj().decompress(open(p, 'rb').read())\n"
        "  n = next(n for n in (b'ElementTreePacker', b'Pattern', b'') if 0 <= d.find(n) < 8)\n"
        "  i = d.find(n) + len(n)\n"
        "  i += d[i:i + 1] == b'\\\\0'\n"
        "  print(n.decode(), *struct.unpack('<Hi', d[i:i + 6]))\"";
    // The script looks for the class name within the first 8 bytes, skips it and a zero byte after
    // it, and unpacks 6 bytes, little-endian: a 16-bit id and a 32-bit number. When neither name
    // is found, the empty one matches at 0, so the line printed starts with a blank and agrees
    // with nothing expected.
    std::vector<std::string> expected;
    // The function fills the command and the expected lines by reference, and both are used right
    // after the call, so run has to be finished by the time it returns. A failing ASSERT inside
    // leaves only this inner function.
    m_pla->run([&] {
        FSAI::IArchiveAccess* archive = handler->findArchive("InternalStitches.oba");
        ASSERT_NE(archive, nullptr);
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            // The archive is addressed by numeric class id, so the class name is first translated
            // through the handler.
            const PLA::CClassClass* entry = handler->findClass(records[i].className);
            ASSERT_NE(entry, nullptr) << records[i].className;
            std::string bytes;
            ASSERT_TRUE(archive->read(entry->getClsId(), records[i].id, bytes))
                << records[i].className << " " << records[i].id;
            // The files are numbered and added to the command in the order of the records, so the
            // lines python3 prints stand in the order of the expected list.
            const std::string path = folder.data() + "/record" + std::to_string(i);
            // The unnamed stream is destroyed at the end of this statement, which closes the file;
            // its bytes are complete before python3 opens it.
            std::ofstream(path, std::ios::binary) << bytes;
            command += " " + path;
            const bool isPacker = records[i].className != "PatternReference";
            // A Practical record with id 2 must print "ElementTreePacker 2 2": class name, id, and
            // then the 32-bit number, which is 2 for both kinds of record.
            expected.push_back(std::string(isPacker ? "ElementTreePacker " : "Pattern ") +
                               std::to_string(records[i].id) + " 2");
        }
    });
    EXPECT_EQ(stitchtest::run(command + " 2>&1"), expected);
}

// Checks the authored files in the source tree, not the copies, and needs no handler.
TEST_F(InternalStitches, EveryFileIsWellFormedXml)
{
    std::string command = "cd / && xmllint --noout";
    for (const std::filesystem::directory_entry& file :
         std::filesystem::recursive_directory_iterator(stitchtest::sourceData() / "V"))
    {
        const std::string name = file.path().filename().string();
        // Two groups are taken: files whose name starts with INTERN_SEW_STITCHES, and every
        // regular file with SEW_DATA in its path. Other files below V are left alone.
        if (file.is_regular_file() && (name.rfind("INTERN_SEW_STITCHES", 0) == 0 ||
                                       file.path().string().find("SEW_DATA") != std::string::npos))
            command += " " + file.path().string();
    }
    // All files go to one xmllint call, which returns 0 only if it could parse them all. Its own
    // messages name the file at fault, and the command is printed on failure.
    EXPECT_EQ(std::system((command + " 2>&1").c_str()), 0) << command;
}

// Whether each observed condition of a tree is done, in the order describeCondition lists them:
// the recording and manual selectors of the counter modes.
std::string observedStates(const USP::IRepeatConditionPtr& condition)
{
    // Walks the condition tree and adds one character for each observed condition. For the
    // millimetre counter the outer selector (manual?) comes first and the recording selector,
    // nested in the branch before the switch, second: "01" means not manual, but recording.
    USP::IRepeatCondition* c = condition.get();
    // An absent condition adds nothing, which also ends the recursion.
    if (c == nullptr)
        return "";
    if (auto* switched = dynamic_cast<USP::CRepeatConditionSwitched*>(c))
        return observedStates(switched->getSelector()) +
               observedStates(switched->getAfterSwitch()) +
               observedStates(switched->getBeforeSwitch());
    if (dynamic_cast<USP::CRepeatConditionObserved*>(c) != nullptr)
        return c->isDone() ? "1" : "0";
    // Triggered, counted and compared conditions have no place in the text, so its length is the
    // number of observed conditions.
    return "";
}

TEST_F(InternalStitches, EachButtonholeMainSegmentBuildsTheConditionOfItsMode)
{
    // The expected texts are put together from parts because the same trigger on a segment change
    // appears as the branch after the switch in each of the switched conditions.
    const std::string change = "Triggered(PARI::SEW_SEGMENT_CHANGE)";
    const std::string stitches = "Switched(PARI::SEW_STITCH_COUNTER_AMOUNT)[Observed(PARI::SEW_"
                                 "STITCH_COUNTER_AMOUNT); " +
                                 change + "; CountedAscending(PARI::SEW_STITCH_COUNTER_AMOUNT)]";
    const std::string millimetres =
        "Switched(MM COUNTER UND MANUAL REPEAT CONDITION)[Observed(PARI::SEW_LENGTH_CONTROL_MODE "
        "is MANUAL?); " +
        change + "; Switched(MM COUNTER REPEAT CONDITION)[Observed(PARI::SEW_MM_COUNTER_AMOUNT); " +
        change + "; Compared(PARI::SEW_MM_COUNTER_AMOUNT)]]";
    // One buttonhole file, the condition its main segment must build, and the state its observed
    // parts must have straight after processing.
    struct SRow
    {
        const char* entry;
        std::string condition;
        // The observed selectors: recording (stitch counter), manual then recording (mm
        // counter).
        const char* observed;
    };
    // Files that share a mode family share the condition text and differ in state. With a stitch
    // count of 0 file 1 is still recording ("1"), and with the stored count of 14 file 2 is not
    // ("0"). Files 5 and 6 do the same for millimetres, with 0 and 12.
    const SRow rows[] = {
        {"Buttonhole/1.xml", stitches, "1"},
        {"Buttonhole/2.xml", stitches, "0"},
        {"Buttonhole/3.xml", "Observed(MANUAL MODE)", "0"},
        {"Buttonhole/4.xml",
         "Switched(MASTER REPEAT CONDITION)[Observed(PARI::SEW_LMS_CURRENT_LENGTH); " + change +
             "; Compared(COMPARE REPEAT CONDITION)]",
         "1"},
        {"Buttonhole/5.xml", millimetres, "01"},
        {"Buttonhole/6.xml", millimetres, "00"},
    };
    startHandler();
    // The device list is a temporary, but each entry keeps a handle to its device, so the devices
    // stay usable in the loop.
    const auto entries = listEntries(PLA::CPersistenceMGR::createInternalDevices(handler.get()));
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.entry);
        errors.reports.clear();
        packer.reset();
        ASSERT_TRUE(load(entries.at(row.entry)));
        USP::AElementPtr root;
        packer.getCombination(root);
        ASSERT_FALSE(root.isNull());
        USPTest::addProcessingLinks(*root);
        // The owner is a local of this loop round, while the packer keeps the tree until its next
        // reset. It is therefore taken off the tree again at the end of the round.
        USPTest::CCallRecorder owner;
        root->setOwner(&owner);
        // The repeat conditions are read after this call, which needs the links and the owner to
        // be in place. A refusal prints the collected error reports.
        ASSERT_TRUE(root->processScope(true, true, false))
            << ::testing::PrintToString(errors.reports);

        USP::IRepeatConditionPtr condition;
        // Child 0 is the file's one pattern, child 1 its second segment, the main one that the
        // table also checks for the counter keys.
        root->getChild(0)->getChild(1)->getMyRepeatCondition(condition);
        EXPECT_EQ(USPTest::describeCondition(condition), row.condition);
        EXPECT_EQ(observedStates(condition), row.observed);

        // The tree is reset while it still has its owner; only then is the owner removed.
        EXPECT_TRUE(root->reset(true, true));
        root->setOwner(nullptr);
    }
    USP::CMachineDefaultFactory::destroy();
}

// A stored combination whose patterns' class is missing from the class catalog: storing and
// reading it fail with reported errors, and the program goes on.
class StitchesWithoutPatternClass : public plastore::CStoreFolder
{
protected:
    // The members, the packer and both class entries among them, are already built when this body
    // runs. The two classes start out sharing one archive; a test may give the pattern class
    // another.
    StitchesWithoutPatternClass()
    {
        USP::COperandFactory::createInstance();
        USP::CElementFactory::create();
        factory = USP::CElementFactory::getInstance();
        factory->setOperandFactory(USP::COperandFactory::getInstance());
        factory->setErrorHandler(&errors);
        packer.setElementFactory(factory);
        for (PLA::CClassClass* entry : {&practical, &patterns})
            entry->setArchive(&archive);
        practical.setExchangeMode(true);
    }
    ~StitchesWithoutPatternClass() override
    {
        // A test registers a catalog that is one of its local lists. If an ASSERT leaves the test
        // early, the registration is still in force here and has to be taken back before the next
        // test.
        PLA::CClassClass::unregisterCatalog();
        // As in the other fixture, the packer gives up its tree before the factories go.
        packer.reset();
        USP::CElementFactory::destroy();
        USP::COperandFactory::destroyInstance();
    }

    USP::CElementFactory* factory = nullptr;
    USPTest::CRecordingErrorHandler errors;
    USP::CElementTreePacker packer;
    // Declared before the two classes that point to it, so it is destroyed after them.
    PLA::CFlashFileArchive archive{"InternalStitches.oba"};
    PLA::CClassClass practical{nullptr,     24,    "PRACTICAL", "InternalStitches.oba",
                               "Practical", ".xml"};
    PLA::CClassClass patterns{
        nullptr, 34, "PATTERNREFERENCE", "InternalStitches.oba", "PatternReference", ".xml"};
};

// One combination goes through three states of the class catalog: storing without the pattern
// class fails, storing and reading with it works, and reading the good record without it fails
// again. The last step shows that the absent class is the cause, not the record.
TEST_F(StitchesWithoutPatternClass, StoringAndReadingFailWithReportedErrors)
{
    const std::string file = stitchtest::readFile(
        stitchtest::sourceData() / stitchtest::STITCH_FOLDERS / "Practical" / "2.xml");
    // The wrapper is 21 characters, 10 in front and 11 behind. The check comes first because the
    // sizes are unsigned: for a shorter file the subtraction below would wrap round to a huge
    // length.
    ASSERT_GT(file.size(), std::strlen("<OBJECT>\r\n</OBJECT>\r\n"));
    const std::string body = file.substr(std::strlen("<OBJECT>\r\n"),
                                         file.size() - std::strlen("<OBJECT>\r\n</OBJECT>\r\n"));
    {
        // The reader works on the characters of body, which stays alive beyond this block. The
        // streamer and reader are finished before anything is stored.
        SERI::CStringBufferReader reader(body.data(), static_cast<int>(body.size()));
        std::vector<SERI::IReference*> references;
        SERI::CXML2ObjStreamer streamer(&reader, &references);
        streamer.stream(packer);
        ASSERT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    }
    // Both lists are registered by address, so they live in the test body and stay unchanged until
    // their catalog is unregistered.
    const std::vector<PLA::CClassClass*> full = {&patterns, &practical};
    const std::vector<PLA::CClassClass*> partial = {&practical};

    PLA::CClassClass::registerCatalog(&partial);
    // The combination's own class is registered here, but each pattern needs a record under the
    // pattern class. The store as a whole must then report failure.
    EXPECT_FALSE(practical.storeObject(&packer)) << "the patterns have nowhere to go";
    PLA::CClassClass::unregisterCatalog();

    PLA::CClassClass::registerCatalog(&full);
    ASSERT_TRUE(practical.storeObject(&packer));
    // A second packer makes sure that the tree examined was read from the record and is not the
    // one just stored.
    USP::CElementTreePacker back;
    back.setElementFactory(factory);
    ASSERT_TRUE(practical.readObject(2, &back));
    USP::AElementPtr loaded;
    back.getCombination(loaded);
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded->getChildCount(), 1);
    PLA::CClassClass::unregisterCatalog();

    PLA::CClassClass::registerCatalog(&partial);
    // Drops the reports of the failed store above, so that the count below covers this read alone.
    errors.reports.clear();
    EXPECT_FALSE(practical.readObject(2, &back));
    // Both the packer and this handle still held the tree of the good read. A null handle now
    // shows that the failed read emptied the packer and that getCombination overwrote the handle.
    back.getCombination(loaded);
    EXPECT_TRUE(loaded.isNull()) << "a failed load leaves no tree";
    ASSERT_EQ(errors.reports.size(), 1U);
    // The report must start with this text; what follows the equals sign is left open.
    EXPECT_EQ(errors.reports[0].rfind("error 1 info=", 0), 0U) << errors.reports[0];
}

// An imported combination stores its patterns through their own class: when that class keeps
// another archive, the import file is still kept aside only once both archives are on the
// medium, so a power cut right after the import leaves the import or the whole combination.
TEST_F(StitchesWithoutPatternClass, AnImportIsKeptAsideOnlyOnceThePatternsArchiveIsOnTheMediumToo)
{
    // Takes the place of the shared archive set in the constructor, so that one import has to
    // write two archive files.
    PLA::CFlashFileArchive patternArchive{"Patterns.oba"};
    patterns.setArchive(&patternArchive);
    const std::vector<PLA::CClassClass*> full = {&patterns, &practical};
    PLA::CClassClass::registerCatalog(&full);
    // The import file carries the class name and the object id in its name: Practical, id 2 and
    // .xml give Practical2.xml. The same id is set on the packer before the import.
    std::filesystem::copy_file(stitchtest::sourceData() / stitchtest::STITCH_FOLDERS / "Practical" /
                                   "2.xml",
                               std::filesystem::path(folder.data()) / "Practical2.xml");
    std::vector<std::string> log;
    {
        winfaults::CPowerCut power(folder.data());
        packer.setObjectId(2);
        ASSERT_TRUE(practical.importObject(&packer, nullptr, nullptr));
        // The log is copied before the power cut, so it holds the file operations up to the end of
        // the import.
        log = power.getLog();
        power.powerCut();
    }
    // Gives the position of the first matching log entry, or the length of the log when there is
    // none.
    const auto at = [&log](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    const auto keptAside = at("rename Practical2.xml Practical2.xml.imported");
    // This must be an ASSERT, since an absent rename would have the log's length as its position.
    // With it found, an absent fsync fails too: in a log of 6 with the rename at 4, the fsync
    // would count as 6, which is not below 4.
    ASSERT_LT(keptAside, static_cast<long>(log.size()));
    EXPECT_LT(at("fsync Patterns.oba"), keptAside);
    EXPECT_LT(at("fsync InternalStitches.oba"), keptAside);

    // Either state after the cut is acceptable. If the import file is still there, the next start
    // can import it again. If it is gone, the two archives must hold the whole combination.
    if (!std::filesystem::exists(std::filesystem::path(folder.data()) / "Practical2.xml"))
    {
        // Read as the next start reads it: archives that know nothing of this run.
        PLA::CFlashFileArchive stitchesAgain{"InternalStitches.oba"};
        PLA::CFlashFileArchive patternsAgain{"Patterns.oba"};
        // Both classes have to be switched over, because reading the combination also reads its
        // pattern through the other class.
        practical.setArchive(&stitchesAgain);
        patterns.setArchive(&patternsAgain);
        USP::CElementTreePacker back;
        back.setElementFactory(factory);
        EXPECT_TRUE(practical.readObject(2, &back)) << "the import was kept aside too early";
        USP::AElementPtr loaded;
        back.getCombination(loaded);
        ASSERT_FALSE(loaded.isNull());
        EXPECT_EQ(loaded->getChildCount(), 1);
    }
    PLA::CClassClass::unregisterCatalog();
}

// Two kinds of broken catalog entry, which fail at different places: without an id the device
// gives no reader at all, and with an id that leads nowhere the reader is given but can't read.
TEST_F(InternalStitches, AnEntryWithoutUsableObjectIdOrRecordIsAnErrorNotACrash)
{
    startHandler();
    const PLA::CPersistenceMGR::DeviceList devices =
        PLA::CPersistenceMGR::createInternalDevices(handler.get());
    const auto entries = listEntries(devices);
    const SEntry& practical = entries.at("Practical/1.xml");
    // Inside this test the name hides the fixture's data folder, which is called folder too.
    PCC::CCatalogFolder* folder = practical.entry->getParentFolder();
    ASSERT_NE(folder, nullptr);

    // The new entry has a name and a parent but no object id property.
    SDDI::CEntryHandle noId(new PCC::CCatalogEntry("9.xml", folder));
    plaplaces::CAnswer answer;
    practical.device->openReader(noId, &answer);
    EXPECT_EQ(answer.answers, std::vector<std::string>{"error"});

    SDDI::CEntryHandle noRecord(new PCC::CCatalogEntry("9.xml", folder));
    noRecord->setProperty(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_PERSISTENT_OBJECT_ID, new PARI::CVariant(int32_t(99)))));
    EXPECT_FALSE(load({practical.device, noRecord})) << "no import file and no stored record";
}

// The geometry of the authored patterns, against an independent computation in python3.
class InternalStitchGeometry : public USPTest::LevelTest
{
protected:
    // Every authored combination, read from its import file, by "<folder>/<entry>".
    std::map<std::string, USP::AElementPtr> readAll()
    {
        // Builds the trees straight from the source files, without storage handler or archive. A
        // failure here therefore points at the files or the streamer, not at the persistence
        // layer.
        std::map<std::string, USP::AElementPtr> trees;
        const std::filesystem::path top = stitchtest::sourceData() / stitchtest::STITCH_FOLDERS;
        // Only the names are used here; the counts are ignored.
        for (const auto& [name, counts] : stitchtest::countedByPython(top))
        {
            const std::string file = stitchtest::readFile(top / name);
            // Guards the subtraction below against files shorter than the 21 characters of the
            // wrapper. Such a file is reported and skipped, and the others are still read.
            if (file.size() < std::strlen("<OBJECT>\r\n</OBJECT>\r\n"))
            {
                ADD_FAILURE() << name << " is not an object file";
                continue;
            }
            const std::string body =
                file.substr(std::strlen("<OBJECT>\r\n"),
                            file.size() - std::strlen("<OBJECT>\r\n</OBJECT>\r\n"));
            // Each file gets its own packer. The tree outlives it through the handle kept in the
            // map.
            USP::CElementTreePacker packer;
            packer.setElementFactory(factory);
            SERI::CStringBufferReader reader(body.data(), static_cast<int>(body.size()));
            std::vector<SERI::IReference*> references;
            SERI::CXML2ObjStreamer streamer(&reader, &references);
            streamer.stream(packer);
            EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk) << name;
            // The index expression creates the map entry even when no tree was read, so the
            // callers find a null handle under that name and can report it.
            packer.getCombination(trees[name]);
        }
        return trees;
    }
};

TEST_F(InternalStitchGeometry, RectanglesExtentsAndEndPointsMatchThoseFromTheActionSteps)
{
    // Steps are relative, so the script adds them up. Each segment starts where the last one ended
    // (run), and its box includes its start. Two segments with one step (3, 1) each give the
    // rectangle 0 0 6 2 and the end point 6 2. The last two numbers use X counted from each
    // segment's own start and include 0: here 0 and 3, not 6.
    const std::string script =
        "import os, sys, xml.etree.ElementTree as E\n"
        "top = sys.argv[1]\n"
        "for d in sorted(os.listdir(top)):\n"
        "  for f in sorted(os.listdir(os.path.join(top, d))):\n"
        "    r = E.parse(os.path.join(top, d, f)).getroot()\n"
        "    for i, p in enumerate(r.iter('Pattern')):\n"
        "      rect = [0.0, 0.0, 0.0, 0.0]\n"
        "      run = [0.0, 0.0]\n"
        "      xs = []\n"
        "      for s in p.find('Child').findall('Element'):\n"
        "        pos = [0.0, 0.0]\n"
        "        sr = [0.0, 0.0, 0.0, 0.0]\n"
        "        rx = 0.0\n"
        "        for a in s.find('Child').findall('Element'):\n"
        "          x, y = float(a.find('X').text), float(a.find('Y').text)\n"
        "          pos = [pos[0] + x, pos[1] + y]\n"
        "          rx += x\n"
        "          xs.append(rx)\n"
        "          sr = [min(sr[0], pos[0]), min(sr[1], pos[1]), max(sr[2], pos[0]), "
        "max(sr[3], pos[1])]\n"
        "        rect = [min(rect[0], sr[0] + run[0]), min(rect[1], sr[1] + run[1]), "
        "max(rect[2], sr[2] + run[0]), max(rect[3], sr[3] + run[1])]\n"
        "        run = [run[0] + pos[0], run[1] + pos[1]]\n"
        "      v = rect + run + [min(min(xs), 0.0), max(max(xs), 0.0)]\n"
        "      print(d + '/' + f, i, ' '.join('%.4f' % n for n in v))\n";
    std::vector<std::string> expected;
    for (const std::string& line : stitchtest::run(
             "python3 -c \"" + script + "\" " +
             (stitchtest::sourceData() / stitchtest::STITCH_FOLDERS).string() + " 2>&1"))
    {
        expected.push_back(line);
    }
    std::vector<std::string> computed;
    for (const auto& [name, root] : readAll())
    {
        ASSERT_FALSE(root.isNull()) << name;
        for (int p = 0; p < root->getChildCount(); ++p)
        {
            USP::AElement* pattern = root->getChild(p);
            // The extents are calculated first; the rectangle, end point and X limits read below
            // are its results.
            ASSERT_TRUE(pattern->calculateExtents()) << name;
            const USP::CFloatRect rect = pattern->getChangeSet();
            USP::CFloatPoint end;
            pattern->getEndPoint(end);
            char line[256];
            // Must print in exactly the script's format and order, as the two sides are compared
            // as text. Four decimals hide smaller differences between the two calculations.
            std::snprintf(line, sizeof line, "%s %d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f",
                          name.c_str(), p, rect.left, rect.bottom, rect.right, rect.top, end.x,
                          end.y, pattern->getMinX(), pattern->getMaxX());
            computed.push_back(line);
        }
    }
    // If nothing could be run or read, both lists would be empty and would compare equal.
    ASSERT_FALSE(computed.empty());
    // The lines need no sorting: the script lists folders and files in sorted order, and the map
    // that readAll returns is sorted by the same names.
    EXPECT_EQ(computed, expected);
}

TEST_F(InternalStitchGeometry, MirrorsOfEveryAuthoredPattern)
{
    for (const auto& [name, root] : readAll())
    {
        ASSERT_FALSE(root.isNull()) << name;
        for (int p = 0; p < root->getChildCount(); ++p)
        {
            USP::AElement* pattern = root->getChild(p);
            // Two horizontal mirrors give every offset back.
            auto offsets = [pattern] {
                // Index -1 stands for the pattern itself, followed by its segments, so the first
                // number is the pattern's offset and the rest are the segments'.
                std::vector<double> out;
                for (int s = -1; s < pattern->getChildCount(); ++s)
                {
                    USP::AElement* element = s < 0 ? pattern : pattern->getChild(s);
                    PARI::CParameterHandle offset;
                    element->getOwnProperty(offset, s < 0 ? PARI::SEW_PATTERN_OFFSET_X
                                                          : PARI::SEW_SEGMENT_OFFSET_X);
                    // The -99 marks an element without an offset of its own. If a mirror added or
                    // removed the property, the lists would differ as well.
                    out.push_back(
                        offset.isNull() ? -99.0 : offset->getValue(PARI::TEMP, true)->getDouble());
                }
                return out;
            };
            const std::vector<double> before = offsets();
            // The comparison below has no tolerance: mirroring twice has to restore the exact
            // numbers.
            pattern->invertSegmentOffsetX();
            pattern->invertSegmentOffsetX();
            EXPECT_EQ(offsets(), before) << name;

            // A vertical mirror runs every segment's path back to X 0.
            pattern->mirrorVertical(0, 0);
            for (int s = 0; s < pattern->getChildCount(); ++s)
            {
                // The sum starts again at 0 for each segment, so every segment must close by
                // itself; two segments that only cancel each other out would fail.
                double x = 0;
                for (int a = 0; a < pattern->getChild(s)->getChildCount(); ++a)
                {
                    x += pattern->getChild(s)->getChild(a)->getX();
                }
                // A small tolerance is needed because many rounded steps are added up.
                EXPECT_NEAR(x, 0.0, 1e-5) << name << " pattern " << p << " segment " << s;
            }
        }
    }
}

// Every authored combination prepared for sewing as the processor does it: the machine's links
// handed to the combination, the recording owner set, the tree initialised and every level's
// links built by processScope, in single and in combination mode; then reset takes every link
// and every observer registration down again.
class InternalStitchProcessing : public InternalStitchGeometry
{
protected:
    ~InternalStitchProcessing() override { USP::CMachineDefaultFactory::destroy(); }

    // The machine default factory's links plus the two state outputs the processor adds.
    void handOver(USP::AElement& root, bool combinationMode)
    {
        // The factory is made anew for each combination, because the mode is written into one of
        // its parameters below and must not carry over to the next one.
        USP::CMachineDefaultFactory::destroy();
        USP::CMachineDefaultFactory::create();
        USP::CCombination::LinkMap inputs;
        USP::CCombination::LinkMap outputs;
        stitchsupport::machineLinks(*USP::CMachineDefaultFactory::getInstance(), inputs, outputs);
        // at() throws if the factory has no link for this key, where the index operator would
        // quietly add a null one.
        inputs.at(PARI::SEW_MODE_IS_COMBINATION)
            ->getParameter()
            ->setTempValue(new PARI::CVariant(combinationMode));
        // The machine's links are set on the combination class, not on the general element. An
        // ASSERT here ends only this helper.
        auto* combination = dynamic_cast<USP::CCombination*>(&root);
        ASSERT_NE(combination, nullptr);
        combination->setMachineControlInputs(inputs);
        combination->setMachineStateOutputs(outputs);
        // The member has the same name as the support function, which is why that one is called
        // with its namespace above. The handles are kept so that the observers can still be
        // counted after the tree has been reset.
        machineLinks.clear();
        for (const auto& [id, link] : inputs)
            machineLinks.push_back(link);
        for (const auto& [id, link] : outputs)
            machineLinks.push_back(link);
    }

    // Every link, observed link and scaler left on an element of the tree, as text.
    static void leftovers(USP::AElement* element, std::vector<std::string>& found)
    {
        // Goes through the tree from the root down and adds one line for each link found, with the
        // element's title and the key's name. A tree that has been fully reset adds nothing.
        std::string title;
        element->getTitle(title);
        for (const auto& [id, link] : element->getControlInputLinks())
            found.push_back(title + " input " + USPTest::CCallRecorder::name(id));
        for (const auto& [id, link] : element->getStateOutputLinks())
            found.push_back(title + " output " + USPTest::CCallRecorder::name(id));
        for (const auto& [id, link] : element->getObservedLinks())
            found.push_back(title + " observes " + USPTest::CCallRecorder::name(id));
        for (int i = 0; i < element->getChildCount(); ++i)
            leftovers(element->getChild(i), found);
    }

    int observersOfMachineLinks() const
    {
        std::size_t count = 0;
        // The cast is unchecked and relies on each machine link being a control link. The two that
        // the support function adds are created as such.
        for (const USP::IOperandPtr& link : machineLinks)
            count += static_cast<USP::CControlLink*>(link.get())->getObservers().size();
        return static_cast<int>(count);
    }

    // The links handed to the latest combination. Each call of handOver replaces the list.
    std::vector<USP::IOperandPtr> machineLinks;
};

TEST_F(InternalStitchProcessing, EveryCombinationIsPreparedInBothModesAndResetLeavesNoLink)
{
    // The buttonholes keep their LMS and stitch-counter features on their segments, below what
    // the combination checks: they are prepared in combination mode too. A combination set for
    // manual length control (its own SEW_LENGTH_CONTROL_MODE 4) is refused there with error 29.
    for (bool combinationMode : {false, true})
    {
        SCOPED_TRACE(combinationMode ? "combination mode" : "single mode");
        int processed = 0;
        int refused = 0;
        // The files are read again for each mode, so the second mode doesn't work on trees that
        // the first has already prepared and reset.
        for (const auto& [name, root] : readAll())
        {
            ASSERT_FALSE(root.isNull()) << name;
            errors.reports.clear();
            // The links come before the owner, initialize and processScope: the mode they carry
            // decides whether a manual combination is refused.
            handOver(*root, combinationMode);
            USPTest::CCallRecorder owner;
            root->setOwner(&owner);
            root->initialize();
            int32_t lengthControl = 0;
            // The key is looked up in combination mode only, and getOwnLong tells whether the
            // combination owns it. In the table, Buttonhole/3.xml, PatternFamilies/2.xml,
            // Decorative/2.xml and PTButtonhole/1.xml have the value 4.
            const bool manual = combinationMode &&
                                root->getOwnLong(PARI::SEW_LENGTH_CONTROL_MODE, lengthControl) &&
                                lengthControl == 4;
            EXPECT_EQ(root->processScope(true, true, false), !manual) << name;
            // Combination mode adds the scale and offset defaults a file leaves out.
            std::vector<std::string> reports;
            // The blank at the end of the prefix matters: without it warnings 20 to 29 would be
            // dropped too. In single mode nothing is filtered, so any warning fails the
            // comparison.
            for (const std::string& report : errors.reports)
                if (!combinationMode || report.rfind("warning 2 ", 0) != 0)
                    reports.push_back(report);
            EXPECT_EQ(reports, manual ? std::vector<std::string>{"error 29 info=ButtonholeMode in "
                                                                 "CombinationMode"}
                                      : std::vector<std::string>{})
                << name;
            processed += 1;
            refused += manual ? 1 : 0;

            // This runs for refused combinations as well, so a processScope that stopped halfway
            // must also leave nothing behind.
            EXPECT_TRUE(root->reset(true, false)) << name;
            std::vector<std::string> left;
            leftovers(root.get(), left);
            EXPECT_EQ(left, std::vector<std::string>{}) << name;
            // The other side of the same check: the machine's links outlive the tree, so an
            // observer left on one of them would still refer to an element of it.
            EXPECT_EQ(observersOfMachineLinks(), 0) << name;
            // The owner is destroyed at the end of this round, so the tree must let go of it
            // first.
            root->setOwner(nullptr);
        }
        EXPECT_EQ(processed, static_cast<int>(stitchtest::expectedEntries().size()));
        // Makes sure that the refusal was really exercised; without a manual combination among the
        // files, the error 29 case would pass untested.
        EXPECT_TRUE(!combinationMode || refused > 0) << "the machine ships manual buttonholes";
    }
}

TEST_F(InternalStitchGeometry, TaperedPatternPublishesTheSegmentLengthsItsStepsCallFor)
{
    // Widths and repeat units from the action steps, computed as the machine stores them (32-bit
    // floats, values read back to five decimals); then, per angle and total, the intro and
    // finish tapering lengths rounded up to whole units and the main part in whole units.
    const std::string script =
        "import sys, math, struct, fractions, xml.etree.ElementTree as E\n"
        "f = lambda v: struct.unpack('f', struct.pack('f', v))[0]\n"
        "d = lambda v: int(fractions.Fraction(f(v)) * 100000) / 100000.0\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "parts = []\n"
        "for s in r.find('.//Pattern').find('Child').findall('Element'):\n"
        "  steps = [(f(float(a.find('X').text)), f(float(a.find('Y').text)))"
        " for a in s.find('Child').findall('Element')]\n"
        "  x = y = lo = hi = 0.0\n"
        "  for sx, sy in steps:\n"
        "    x, y = f(x + sx), f(y + sy)\n"
        "    lo, hi = min(lo, x), max(hi, x)\n"
        "  parts.append((f(hi - lo), y - steps[0][1]))\n"
        "def whole(v, u, up):\n"
        "  n = math.trunc(v / u)\n"
        "  if up or v - n * u > u / 2: n += 1\n"
        "  return n * u\n"
        "for angle, total in ((30.0, 40.0), (30.0, 60.0), (60.0, 60.0)):\n"
        "  ends = [whole(d(w / math.tan(angle * (2 * math.asin(1)) / 180) / 2), u, True)"
        " for w, u in (parts[0], parts[2])]\n"
        "  main = total - ends[0] - ends[1]\n"
        "  main = parts[1][1] if main <= 0 else whole(main, parts[1][1], False)\n"
        "  print('changeControlLinkValue SEW_SEGMENT_LENGTH %g' % d(main))\n";
    // The script halves the width over the tangent of the angle: width 6 at 30 degrees gives about
    // 5.196. For the ends it then always adds a unit, so with unit 0.5 that is 11 units, 5.5. The
    // main part rounds to the nearest unit: with unit 2, 7 becomes 6 and 7.5 becomes 8. When the
    // ends use up the total, one unit remains.
    const std::filesystem::path file =
        stitchtest::sourceData() / stitchtest::STITCH_FOLDERS / "Decorative" / "1.xml";
    const std::vector<std::string> expected =
        stitchtest::run("python3 -c \"" + script + "\" " + file.string() + " 2>&1");
    // One line is expected for each of the three angle and length pairs. A script error usually
    // prints another number of lines, and they are shown here.
    ASSERT_EQ(expected.size(), 3U) << ::testing::PrintToString(expected);

    // The map is a temporary, so the handle is copied out of it; the copy keeps this tree alive
    // when the others go.
    const USP::AElementPtr root = readAll().at("Decorative/1.xml");
    ASSERT_FALSE(root.isNull());
    USPTest::addProcessingLinks(*root);
    USPTest::CCallRecorder owner;
    root->setOwner(&owner);
    ASSERT_TRUE(root->processScope(true, true, false)) << ::testing::PrintToString(errors.reports);

    // The pattern's tapering links, as the pattern's own link builders make them.
    USP::AElement* pattern = root->getChild(0);
    // Puts a link for one of the pattern's own keys into the pattern and has the pattern observe
    // it. The returned handle lets the test change the value and announce the change.
    const auto patternLink = [pattern](int id) {
        PARI::CParameterHandle own;
        pattern->getOwnProperty(own, id);
        USP::IOperandPtr link(new USP::CControlLink(own));
        pattern->addControlLink(id, link);
        pattern->observeLink(id, link);
        return link;
    };
    const USP::IOperandPtr angle = patternLink(PARI::SEW_PATTERN_TAPERING_ANGLE);
    const USP::IOperandPtr total = patternLink(PARI::SEW_PATTERN_TAPERING_LENGTH);
    // Forgets the calls made while the tree was being processed, so that just the effects of the
    // three changes below are compared.
    owner.calls.clear();
    // Setting a value tells nobody; it is the notify that makes the pattern recalculate. The file
    // starts with angle 45 and length 40, so the three changes lead through 30 and 40, 30 and 60,
    // and 60 and 60, the pairs in the script. Changing their order would change the expected
    // lines.
    angle->getParameter()->setTempFloat(30.0F);
    angle->notify();
    total->getParameter()->setTempFloat(60.0F);
    total->notify();
    angle->getParameter()->setTempFloat(60.0F);
    angle->notify();
    EXPECT_EQ(owner.calls, expected);

    // The tree is reset while its owner is still there, and the owner, a local object, is taken
    // off before it ends.
    EXPECT_TRUE(root->reset(true, true));
    root->setOwner(nullptr);
    USP::CMachineDefaultFactory::destroy();
}
