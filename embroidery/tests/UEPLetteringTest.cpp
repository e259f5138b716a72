// Lettering: a small test font read as a lettering design, straight and arc layouts (the angles
// of two 99-unit letters on curvature 1 and -1), the synthesised space letter and pruning, a
// vertical font, the accumulated transformation, and loading through the combined design with
// the supported characters of the entry.
#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPExp/CLetteringDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace UEPLetteringTestSupport
{

using UEPExp::CCombinedDesign;
using UEPExp::CLetteringDesign;
using UEPExp::CStitchCoord;
using Letter = std::vector<std::pair<int, int>>;

// An EXP font: one colour block per letter, each letter's points from its own origin, which
// lies where the letter before it ended (the colour change does not move).
std::string fontOf(const std::vector<Letter>& letters)
{
    // The bytes are relative steps, so x and y track where the last letter ended. A letter's first
    // point only fixes its origin and is never written: kLine99 becomes the steps 0, 33, 33, 33,
    // and a second one starts from x = 99.
    std::string out;
    int x = 0, y = 0;
    for (std::size_t i = 0; i < letters.size(); ++i)
    {
        const int ox = x - letters[i].front().first;
        const int oy = y - letters[i].front().second;
        // The separator's length is passed explicitly because a plain C string would end at its
        // first zero byte.
        if (i > 0)
            out += std::string("\x80\x01\0\0", 4);
        for (std::size_t p = 1; p < letters[i].size(); ++p)
        {
            const int px = ox + letters[i][p].first;
            const int py = oy + letters[i][p].second;
            // A step must fit a signed byte, and a dx of -128 would have the same bits as the 0x80
            // that opens the colour change, so neighbouring points of a letter must lie closer
            // than that.
            out.push_back(static_cast<char>(px - x));
            out.push_back(static_cast<char>(py - y));
            x = px;
            y = py;
        }
    }
    return out;
}

// A stitch where the letter begins (a later letter's first node is its colour change, a jump),
// then on to 99: every letter's stitches span 99 units.
const Letter kLine99 = {{0, 0}, {0, 0}, {33, 0}, {66, 0}, {99, 0}};
const Letter kC = {{0, 0}, {50, 0}, {50, 40}, {0, 40}};

std::unique_ptr<CLetteringDesign> readFont(const std::string& characters,
                                           const std::vector<Letter>& letters)
{
    OSSWin32::COSServiceMGR::installDefault();
    auto design = std::make_unique<CLetteringDesign>();
    design->setSupportedCharacters(characters);
    UEPTest::readBytes(*design, fontOf(letters));
    return design;
}

// Walks the first block only, which is enough because a laid-out text is one block. The pointers
// stay the design's own, so the tests collect them afresh after a new layout.
std::vector<CStitchCoord*> nodesOf(CLetteringDesign& design)
{
    std::vector<CStitchCoord*> out;
    for (CStitchCoord* n = design.getFirstLayer()->getFirstNode(); n != nullptr; n = n->next)
        out.push_back(n);
    return out;
}

// The direction in degrees, from -180 to 180; a step along positive y gives 90.
double angleOf(const CStitchCoord* from, const CStitchCoord* to)
{
    return std::atan2(to->y - from->y, to->x - from->x) * 180.0 / 3.141592653589793;
}

TEST(UEPLettering, TheFontBecomesLettersAndTheTextOneBlock)
{
    auto design = readFont("AB", {kLine99, kLine99});
    EXPECT_EQ(design->getFirstLayer(), nullptr);
    ASSERT_NE(design->findLetter('B'), nullptr);
    EXPECT_EQ(design->findLetter('Z'), nullptr);
    EXPECT_EQ(design->getSupportedCharacters(), "AB") << "no 'C': no space letter";
    EXPECT_EQ(design->getLetteringData(), static_cast<UEPI::ILetteringData*>(design.get()));

    design->setText("AB?");
    ASSERT_NE(design->getFirstLayer(), nullptr);
    EXPECT_STREQ(design->getFirstLayer()->getName(), "Isacord 40");
    EXPECT_STREQ(design->getFirstLayer()->getNumber(), "20");
    std::vector<CStitchCoord*> nodes = nodesOf(*design);
    ASSERT_EQ(nodes.size(), 10u) << "two starting jumps and four steps per letter; '?' left out";
    EXPECT_EQ(nodes.back()->x, 198.0f) << "B starts where A ended";

    // The same text does nothing; a spacing lays it out again.
    UEPExp::CStopLayer* block = design->getFirstLayer();
    design->setText("AB?");
    EXPECT_EQ(design->getFirstLayer(), block);
    // The spacing goes between the letters: 99 + 10 + 99 = 208.
    design->setLayoutOption(10);
    EXPECT_EQ(nodesOf(*design).back()->x, 208.0f);
    // Going back to straight keeps the spacing of 10, so the end stays at 208 and does not return
    // to 198.
    design->setArc(0, 0.0f);
    EXPECT_EQ(nodesOf(*design).back()->x, 208.0f) << "straight again";
}

TEST(UEPLettering, AnArcTurnsEachLetterByItsPlaceAndTheTextBackByHalf)
{
    struct Case
    {
        float curvature;
        double first;
        double second;
    };
    // radius 350 / 1.04; the second letter sits 49 + 49 units along the arc: 16.68 degrees.
    for (const Case& c : {Case{1.0f, 8.34, -8.34}, Case{-1.0f, -8.34, 8.34}})
    {
        // 98 units on a radius of 336.5 are 0.291 radians, or 16.68 degrees. Turned back by half,
        // the first letter stands at 8.34 and the second at 8.34 - 16.68 = -8.34; the negative
        // curvature mirrors both.
        SCOPED_TRACE(c.curvature);
        auto design = readFont("AB", {kLine99, kLine99});
        design->setText("AB");
        design->setArc(1, c.curvature);
        std::vector<CStitchCoord*> nodes = nodesOf(*design);
        ASSERT_EQ(nodes.size(), 10u);
        EXPECT_NEAR(angleOf(nodes[1], nodes[5]), c.first, 0.01) << "the first letter unturned";
        // Nodes 5 to 9 are the second letter. One unit of rounding over its 99 units shifts the
        // angle by about 0.58 degrees, hence the tolerance of 0.7.
        EXPECT_NEAR(angleOf(nodes[5], nodes[9]), c.second, 0.7) << "steps are whole units";
    }
}

TEST(UEPLettering, ASpaceIsMadeFromCAndLettersTheTextLeavesArePruned)
{
    auto design = readFont("ABC", {kLine99, kLine99, kC});
    EXPECT_EQ(design->getSupportedCharacters(), " ABC");
    UEPExp::CStopLayer* space = design->findLetter(' ');
    ASSERT_NE(space, nullptr);
    // 'C' reaches from x = 0 to 50, which is 51 units with both ends counted, and the space takes
    // 0.6 of that: 30.6.
    EXPECT_NEAR(UEPExp::CStitchIterator(space->getFirstNode()).lastNode()->x, 0.6f * 51, 1e-3);

    design->setText("AB");
    EXPECT_EQ(design->getSupportedCharacters(), " AB");
    // 'C' was pruned by the text before and does not come back when a text asks for it again. The
    // space takes its place, so the end is 99 + 30.6, cut to 129.
    design->setText("AC");
    EXPECT_EQ(design->getSupportedCharacters(), " A");
    std::vector<CStitchCoord*> nodes = nodesOf(*design);
    EXPECT_EQ(truncf(nodes.back()->x), 99 + 30) << "a space stands where 'C' stood";
}

TEST(UEPLettering, AVerticalFontAdvancesDownwards)
{
    // The letter ends 31 units below its start, just past the limit of 30 that the level font
    // further down meets exactly. Two letters and the spacing give -(31 + 10 + 31) = -72.
    const Letter down = {{0, 0}, {0, -16}, {0, -31}};
    auto design = readFont("A", {down});
    EXPECT_TRUE(design->isVerticalFont());
    design->setLayoutOption(10);
    design->setText("AA");
    EXPECT_EQ(nodesOf(*design).back()->y, -72.0f);

    auto level = readFont("A", {{{0, 0}, {0, -15}, {0, -30}}});
    EXPECT_FALSE(level->isVerticalFont()) << "30 units apart is not more than 30";
}

TEST(UEPLettering, TransformationsAreKeptAcrossLayouts)
{
    CCombinedDesign combined;
    // insertDesign takes a raw pointer, so the unique_ptr has to let go of the design first.
    auto* design = readFont("AB", {kLine99, kLine99}).release();
    combined.insertDesign(design, 0);
    design->setText("AB");
    UEPI::CTransformation move;
    move.translate(100, 20);
    design->applyTransformation(move);
    UEPI::CTransformation turn;
    turn.rotate(100, 20, 90);
    design->applyTransformation(turn);
    // The new layout must go through both transformations in their order. The end (198, 0) moves
    // to (298, 20) and turns about (100, 20) to (100, 218); turning first and moving second would
    // give (220, 138).
    design->setText("BA");
    std::vector<CStitchCoord*> nodes = nodesOf(*design);
    EXPECT_NEAR(nodes.back()->x, 100.0f, 1e-3) << "moved, then turned about the new place";
    EXPECT_NEAR(nodes.back()->y, 20.0f + 198.0f, 1e-3);
}

TEST(UEPLettering, TheCombinedDesignLoadsAFontWithTheCharactersOfItsEntry)
{
    OSSWin32::COSServiceMGR::installDefault();
    CCombinedDesign combined;
    RcHandle<PCC::CCatalogEntry> entry(new PCC::CCatalogEntry("Test.exp", nullptr));
    entry->setProperty(PARI::CParameterPtr(
        new PARI::CParameter(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS, new PARI::CVariant("XY"))));
    RcHandle<SDDI::CDeviceCatalogReader> reader(
        new UEPTest::CBytesReader(fontOf({kLine99, kLine99})));
    UEPI::IDesign* design = combined.loadAndAddLetteringDesign(reader, entry, 0);
    ASSERT_NE(design, nullptr);
    UEPI::ILetteringData* lettering = design->getLetteringData();
    ASSERT_NE(lettering, nullptr);
    lettering->setText("YX");
    EXPECT_EQ(lettering->getText(), "YX");
    // Four stitches for each of the two letters; the jumps that start the letters are not counted.
    EXPECT_EQ(combined.getStitchCount(), 8);
    EXPECT_EQ(combined.getDesign(0), design);
}

} // namespace UEPLetteringTestSupport
