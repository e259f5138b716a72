// The export of the sewing pattern as EXP designs: the walk over hand-made stitch snapshots
// (moves, jumps and colour changes worked out by hand from the walk's rules, written through a
// second generator), which designs the stitch manager writes for a processed combination, and
// the design of the snapshot's stitches read back by python3 and by the embroidery side's EXP
// reader.
#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "parameters/PARI/CReadParamSet.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/tests/EXMRecordingManager.h"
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

// The bus facade with the storage device manager but no device "MyDesign": each design the
// export writes is reported as not saved, by name, which tells which designs were written.
// (Storing a design in the device is the generator's own road.)
class SWCExport : public SWCTest::CBusFacadeFixture
{
protected:
    void SetUp() override
    {
        CBusFacadeFixture::SetUp();
        SDD::CDeviceMGR::create();
        OXF::waitAllIdle();
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        SDDI::IDeviceMGR::deleteInstance();
        CBusFacadeFixture::TearDown();
    }

    // A processed combination in combination mode: one pattern of the given segments, each
    // segment one action per X move (Y 1 mm each).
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
        auto* combination = new USP::CCombination(0.0F, 0.0F);
        combination->addChild(pattern);
        USP::AElementPtr held(combination);
        onSwc([&] {
            m_facade->enterCombinationMode();
            USP::IProcessor* processor = SWC::getUspProcessor();
            ASSERT_TRUE(processor->setControlLinkValue(
                PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))),
                true, true, false, PARI::TEMP));
            ASSERT_TRUE(processor->setCombination(held));
            ASSERT_TRUE(processor->process(false));
            if (combinationRepeat >= 0)
            {
                ASSERT_TRUE(processor->setControlLinkValue(
                    PARI::CParameterPtr(new PARI::CParameter(
                        PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(combinationRepeat))),
                    true, true, false, PARI::TEMP));
            }
        });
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

    // The designs the export wrote since the last call, in order.
    Lines takeDesigns()
    {
        Lines names;
        for (const std::string& line : m_exceptions.thrown())
        {
            const size_t open = line.find('"');
            const size_t close = line.find('"', open + 1);
            if (open != std::string::npos && close != std::string::npos)
                names.push_back(line.substr(open + 1, close - open - 1));
        }
        names.erase(names.begin(),
                    names.begin() + static_cast<long>(std::min(m_seen, names.size())));
        m_seen += names.size();
        return names;
    }

    void exportPattern()
    {
        onSwc([this] { m_busStitchManager->exportSewingPattern(); });
    }

    EXMTest::CRecordingExm m_exceptions;
    size_t m_seen = 0;
};

// The multi-colour design (written first) only where a colour change was written and
// monochrome-only display is published off.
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
    EXPECT_EQ(takeDesigns(), (Lines{MULTI_COLOUR, MONOCHROME})) << "two segments, off";
    publishMonochromeOnly(true);
    exportPattern();
    EXPECT_EQ(takeDesigns(), (Lines{MONOCHROME})) << "two segments, on";
}

TEST_F(SWCExport, WithoutACombinationNothingIsWritten)
{
    exportPattern();
    EXPECT_TRUE(takeDesigns().empty());
}

// The monochrome design of the snapshot's stitches, the combination twice, read by python3: a
// stitch record per stitch and repetition but the first, no jump or colour change, one end,
// and the records add up to the snapshot's steps within one EXP unit (Y the other way); the
// embroidery reader visits the decoder's positions.
TEST_F(SWCExport, TheDesignHoldsTheSnapshotsStitches)
{
    sew({{1.0F, -1.5F, 2.0F, -0.5F}});
    int32_t stitches = 0;
    int32_t sumX = 0;
    int32_t sumY = 0;
    std::string bytes;
    onSwc([&] {
        const MSBI::CSewCombinationStitches* built =
            m_facade->getStitchSnapShot()->buildForExport(true);
        ASSERT_NE(built, nullptr);
        built->getTotalDelta(sumX, sumY);
        stitches = static_cast<int32_t>(SWCTest::recordsOf(*built).size()) - 2;
        CSwcExpGenerator monochrome;
        CSwcExpGenerator multiColour;
        SWC::CStitchManager::feedExportGenerators(*built, 2, 1, monochrome, multiColour);
        bytes.assign(monochrome.getBytes().begin(), monochrome.getBytes().end());
    });
    ASSERT_GT(stitches, 2);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("swc_export_" + std::to_string(getpid()) + ".exp"))
                                 .string();
    std::ofstream(path, std::ios::binary) << bytes;
    const std::string out = UEPTest::runPython(SWCTest::EXP_DECODER, path);
    std::filesystem::remove(path);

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
