// The export of the sewing pattern as EXP designs: the walk over hand-made stitch snapshots
// (moves, jumps and colour changes worked out by hand from the walk's rules, written through a
// second generator), and the road from a processed combination through the snapshot and the
// stitch manager to the designs stored in "MyDesign", read back by python3 and by the
// embroidery side's EXP reader.
#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "parameters/PARI/CReadParamSet.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "persistence/PLA/CFileBasedDevice.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/tests/PLAInternalDeviceTestTools.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcExpGenerator.h"
#include "sewing_control/tests/SWCBusFixture.h"
#include "sewing_control/tests/SWCExpDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace swcexport
{

using SWC::CSwcExpGenerator;
using SWCTest::Lines;

struct SEntry
{
    int32_t dx;
    int32_t dy;
    bool move = false;
};
struct SSegment
{
    std::vector<SEntry> entries;
    int16_t repeat = 1;
};
struct SPattern
{
    int32_t type;
    std::vector<SSegment> segments;
};

MSBI::CSewCombinationStitchesPtr stitchesOf(const std::vector<SPattern>& patterns)
{
    MSBI::CSewCombinationStitchesPtr stitches(new MSBI::CSewCombinationStitches);
    for (size_t p = 0; p < patterns.size(); ++p)
    {
        PARI::CReadParamSet parameters;
        parameters.addParameter(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(patterns[p].type))));
        MSBI::CSewPatternStitches* pattern =
            stitches->addPattern(static_cast<int16_t>(p), 1, parameters);
        for (size_t s = 0; s < patterns[p].segments.size(); ++s)
        {
            const SSegment& given = patterns[p].segments[s];
            MSBI::CSewSegmentStitches* segment =
                pattern->addSegment(static_cast<int16_t>(s), given.repeat);
            for (const SEntry& e : given.entries)
                segment->addStitch(e.dx, e.dy, 0, 0, e.move ? 1 : 0);
        }
    }
    return stitches;
}

// The design of the moves "S x y" (stitch), "J x y" (jump) and "C" (colour change), ended.
std::vector<uint8_t> designOf(const Lines& moves)
{
    CSwcExpGenerator generator;
    for (const std::string& move : moves)
    {
        std::istringstream in(move);
        std::string kind;
        int32_t x = 0;
        int32_t y = 0;
        in >> kind >> x >> y;
        if (kind == "C")
            generator.writeColorChange();
        else if (kind == "J")
            generator.writeJump(x, y);
        else
            generator.writeStitch(x, y);
    }
    generator.writeEnd();
    return generator.getBytes();
}

Lines withoutColourChanges(Lines moves)
{
    std::erase(moves, "C");
    return moves;
}

// Each case by the walk's rules: the first entry's step is dropped, a segment's first step
// joins the move before it, each entry's skip flag (not on a segment's last entry) and every
// connecting stitch make the next move a jump, a new segment or pattern repetition puts a
// colour change right after the move into it, and the end writes the last pending step plus the
// first step of the last segment begun.
TEST(SWCExportWalk, MovesJumpsAndColourChangesFollowTheSegmentsAndRepeats)
{
    OSSWin32::COSServiceMGR::installDefault();
    constexpr int32_t plain = 4;
    constexpr int32_t connecting = 44;
    struct SCase
    {
        const char* name;
        std::vector<SPattern> patterns;
        int combinationRepeat;
        int patternRepeat;
        Lines multiColour;
        bool multiColourUsed;
    };
    const std::vector<SCase> cases = {
        {"one segment, skip flags",
         {{plain, {{{{100, 0}, {200, 0, true}, {0, 300, true}}}}}},
         1,
         1,
         {"S 0 0", "J 200 0", "S 100 300"},
         false},
        {"two segments",
         {{plain, {{{{100, 0}, {200, 0}}}, {{{300, 0}, {0, 400}}}}}},
         1,
         1,
         {"S 0 0", "S 500 0", "C", "S 300 400"},
         true},
        {"combination twice, trailing connecting stitch only after the first",
         {{plain, {{{{100, 0}, {200, 0}}}}}, {connecting, {{{{0, 100}, {0, 200}}}}}},
         2,
         1,
         {"S 0 0", "J 200 100", "C", "S 100 200", "C", "S 300 0"},
         true},
        {"pattern twice, segment twice",
         {{plain, {{{{100, 0}, {200, 0}}, 2}}}},
         1,
         2,
         {"S 0 0", "S 300 0", "S 300 0", "C", "S 300 0", "S 300 0"},
         true},
        {"every move of a connecting stitch is a jump, the move out of it is not",
         {{connecting, {{{{100, 0}, {200, 0}, {300, 0}}}}}, {plain, {{{{0, 100}, {0, 200}}}}}},
         1,
         1,
         {"J 0 0", "J 200 0", "S 300 100", "C", "S 0 300"},
         true},
        {"a connecting stitch as the only pattern is left out",
         {{connecting, {{{{100, 0}, {200, 0}}}}}},
         1,
         1,
         {"S 0 0"},
         false},
    };
    for (const SCase& c : cases)
    {
        CSwcExpGenerator monochrome;
        CSwcExpGenerator multiColour;
        const bool used = SWC::CStitchManager::feedExportGenerators(
            *stitchesOf(c.patterns), c.combinationRepeat, c.patternRepeat, monochrome, multiColour);
        EXPECT_EQ(used, c.multiColourUsed) << c.name;
        EXPECT_EQ(multiColour.getBytes(), designOf(c.multiColour)) << c.name;
        EXPECT_EQ(monochrome.getBytes(), designOf(withoutColourChanges(c.multiColour))) << c.name;
    }
}

const std::string MONOCHROME = "Sew-Stitch-Monochrome";
const std::string MULTI_COLOUR = "Sew-Stitch-Multi-Color";

const std::string MY_DESIGN_FOLDER =
    "V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/";

// The bus facade with the storage handler on its thread holding the designs' folder catalogs,
// the storage device manager, and the device "MyDesign" registered with it as the persistence
// manager registers it.
class SWCExport : public plaplaces::TPlacesFixture<SWCTest::CBusFacadeFixture>
{
protected:
    void SetUp() override
    {
        TPlacesFixture::SetUp();
        seedTree();
        SDD::CDeviceMGR::create();
        m_device = RcHandle<PLA::CFileBasedDevice>(
            new PLA::CFileBasedDevice("INTERN_EBY_DESIGNS", "MyDesign", 3, handler.get(),
                                      "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns"));
        SDDI::IDeviceMGR::getInstance()->registerDevice(m_device.get());
        OXF::waitAllIdle();
    }

    void TearDown() override
    {
        if (SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance())
        {
            manager->unregisterDevice(m_device.get());
            OXF::waitAllIdle();
            SDDI::IDeviceMGR::deleteInstance();
        }
        m_device.reset();
        TPlacesFixture::TearDown();
    }

    // A processed combination in combination mode: one pattern of the given segments, each
    // segment one action per X move (Y 1 mm each), under a combination of the element factory
    // (which gives it its control links); the combination repeat count set when given.
    void sew(const std::vector<std::vector<float>>& segments, int32_t combinationRepeat = -1)
    {
        auto* pattern = new USP::CPattern(0.0F, 0.0F);
        pattern->setTitle("P");
        for (const std::vector<float>& xs : segments)
        {
            auto* segment = new USP::CSegment(0.0F, 0.0F);
            for (float x : xs)
                segment->addChild(new USP::CAction(x, 1.0F, false));
            pattern->addChild(segment);
        }
        USP::AElementPtr combination(USP::CElementFactory::getInstance()->createCombination());
        combination->addChild(pattern);
        if (combinationRepeat >= 0)
            combination->setProperty(PARI::CParameterHandle(new PARI::CParameter(
                PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(combinationRepeat))));
        combination->initialize();
        int32_t repeat = -1;
        onSwc([&] {
            m_facade->enterCombinationMode();
            USP::IProcessor* processor = SWC::getUspProcessor();
            ASSERT_TRUE(processor->setControlLinkValue(
                PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))),
                true, true, false, PARI::TEMP));
            ASSERT_TRUE(processor->setCombination(combination));
            ASSERT_TRUE(processor->process(false));
            // The links are found from where the walk stands.
            ASSERT_TRUE(SWC::CSWCHelper::rewind(0, 0, 0));
            const PARI::CParameterPtr link =
                processor->getControlLinkParameter(PARI::SEW_COMBINATION_REPEAT_COUNT);
            if (PARI::CParameter::hasValue(link, PARI::TEMP, true))
                repeat = link->getValue(PARI::TEMP, true)->getLong();
        });
        if (combinationRepeat >= 0)
        {
            ASSERT_EQ(repeat, combinationRepeat);
        }
    }

    // Publishes SEW_SHOW_MONOCHROME_ONLY from the panel thread, as the screen's settings do.
    void publishMonochromeOnly(bool on)
    {
        m_panel->run([on] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::SEW_SHOW_MONOCHROME_ONLY, new PARI::CVariant(on))));
        });
        OXF::waitAllIdle();
    }

    // The designs in "MyDesign", by name; each is removed unless kept.
    Lines takeDesigns(bool keep = false)
    {
        Lines names;
        SDDI::CSynchronousStorageDeviceCatalog catalog("MyDesign");
        if (catalog.getRootFolder().isNull())
            return names;
        std::vector<PCC::CCatalogNodeHandle> children;
        catalog.getRootFolder()->getSortedChildren(PARI::TAV_CATALOG_NODE_NAME, true, children);
        for (const PCC::CCatalogNodeHandle& child : children)
        {
            names.push_back(child->getName() + (child->isReadOnly() ? "" : " (writable)"));
            if (keep)
                continue;
            const SDDI::CEntryHandle entry = catalog.findEntryByProperty(
                catalog.getRootFolder(),
                PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_CATALOG_NODE_NAME,
                                                         new PARI::CVariant(child->getName()))));
            if (!entry.isNull())
                catalog.deleteEntry(entry);
        }
        return names;
    }

    void exportPattern()
    {
        onSwc([this] { m_busStitchManager->exportSewingPattern(); });
    }

    RcHandle<PLA::CFileBasedDevice> m_device;
    EXMTest::CRecordingExm m_exceptions;
};

// The multi-colour design only where a colour change was written and monochrome-only display
// is published off; each design a read-only entry.
TEST_F(SWCExport, TheMultiColourDesignNeedsTwoSegmentsAndMonochromeOnlyOff)
{
    sew({{1.0F, -1.0F, 1.0F}});
    exportPattern();
    EXPECT_EQ(takeDesigns(), (Lines{MONOCHROME})) << "one segment, never published";
    publishMonochromeOnly(false);
    exportPattern();
    EXPECT_EQ(takeDesigns(), (Lines{MONOCHROME})) << "one segment, published off";

    sew({{1.0F, -1.0F, 1.0F}, {2.0F, -2.0F}});
    exportPattern();
    EXPECT_EQ(takeDesigns(), (Lines{MONOCHROME, MULTI_COLOUR})) << "two segments, off";
    publishMonochromeOnly(true);
    exportPattern();
    EXPECT_EQ(takeDesigns(), (Lines{MONOCHROME})) << "two segments, on";
}

// A combination repeat count of 0 sews the combination endlessly; its design holds it once, as a
// count of 1 does (and not an empty design).
TEST_F(SWCExport, AnEndlessRepeatCountWritesTheCombinationOnce)
{
    std::string once;
    for (int32_t repeat : {1, 0})
    {
        sew({{1.0F, -1.5F, 2.0F, -0.5F}}, repeat);
        exportPattern();
        ASSERT_EQ(takeDesigns(true), (Lines{MONOCHROME})) << repeat;
        const std::string bytes = file(MY_DESIGN_FOLDER + MONOCHROME);
        if (repeat == 1)
            once = bytes;
        else
            EXPECT_EQ(bytes, once);
        takeDesigns();
    }
    EXPECT_GT(once.size(), 4u) << "stitches before the end";
}

TEST_F(SWCExport, WithoutACombinationNothingIsWritten)
{
    exportPattern();
    EXPECT_TRUE(takeDesigns().empty());
}

// The combination repeated twice by the processor's repeat count; the monochrome design stored
// in "MyDesign", read by python3: a stitch record per stitch and repetition but the first, no
// jump or colour change, one end, and the records add up to the snapshot's steps within one EXP
// unit (Y the other way); the embroidery reader visits the decoder's positions.
TEST_F(SWCExport, TheStoredDesignHoldsTheSnapshotsStitches)
{
    sew({{1.0F, -1.5F, 2.0F, -0.5F}}, 2);
    int32_t stitches = 0;
    int32_t sumX = 0;
    int32_t sumY = 0;
    onSwc([&] {
        const MSBI::CSewCombinationStitches* built =
            m_facade->getStitchSnapShot()->buildForExport(true);
        ASSERT_NE(built, nullptr);
        built->getTotalDelta(sumX, sumY);
        stitches = static_cast<int32_t>(SWCTest::recordsOf(*built).size()) - 2;
    });
    ASSERT_GT(stitches, 2);
    exportPattern();
    ASSERT_EQ(takeDesigns(true), (Lines{MONOCHROME}));
    EXPECT_TRUE(m_exceptions.thrown().empty()) << ::testing::PrintToString(m_exceptions.thrown());
    const std::string bytes = file(MY_DESIGN_FOLDER + MONOCHROME);
    const std::string path = this->path("monochrome.exp");
    std::ofstream(path, std::ios::binary) << bytes;
    const std::string out = UEPTest::runPython(SWCTest::EXP_DECODER, path);

    std::istringstream lines(out);
    std::vector<std::string> positions{"0 0 0"};
    std::string kind;
    while (lines >> kind && kind != "totals")
    {
        int x = 0;
        int y = 0;
        lines >> x >> y;
        positions.push_back(std::to_string(UEPI::eFunction_Design) + " " + std::to_string(x) + " " +
                            std::to_string(y));
    }
    int counts[4] = {};
    int x = 0;
    int y = 0;
    int rest = -1;
    lines >> counts[0] >> counts[1] >> counts[2] >> counts[3] >> x >> y >> rest;
    // The first stitch's step joins the end, and each repetition's first the move before it.
    EXPECT_EQ(counts[0], 2 * stitches - 1) << out;
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(rest, 0);
    EXPECT_NEAR(x, 2 * sumX / 100.0, 1.0);
    EXPECT_NEAR(y, -2 * sumY / 100.0, 1.0);

    UEPExp::CDesign design;
    UEPTest::readBytes(design, bytes);
    EXPECT_EQ(design.getReadError(), "");
    std::vector<std::string> visited;
    UEPExp::CStitchIterator nodes(design.getFirstLayer());
    for (UEPExp::CStitchCoord* node = nodes.nextNode(); node != nullptr; node = nodes.nextNode())
        visited.push_back(std::to_string(node->function) + " " +
                          std::to_string(static_cast<int>(node->x)) + " " +
                          std::to_string(static_cast<int>(node->y)));
    EXPECT_EQ(visited, positions);
}

} // namespace swcexport
