// The combined design model's placing operations on the real combined design: loading designs
// and lettering fonts from catalog entries (the authored "Motifs" and "EbyAlphabets" files), the
// choice of a hoop, cloning with its placement rules, deleting after the user's answer, removing
// by name, clearing, combining colours and basting stitches. Boxes are answered by a fake
// factory that records them.
//
// Hoops are made up per test as rectangles (outline (0, 0)-(width, height), centre in the
// middle) in place of the authored descriptions of hoop indices 0 to 4 (data 13, 5, 15, 6, 10).
#include "ui_embroidery/tests/EbyDesignTestSupport.h"

#include "embroidery/UEPI/ILetteringData.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ebyplacement
{

using Design = UICEby::CUICEbyCombinedDesign;
using Calls = std::vector<std::string>;

// The boxes shown ("<type>"); a text box gets the text typed into its parameter when it answers
// 0 (confirmed).
class CAnsweringBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    CAnsweringBoxes(Calls& shown, std::string text, int answer)
        : m_shown(shown), m_text(std::move(text)), m_answer(answer)
    {
    }
    int create(int boxType, const char*, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        m_shown.push_back(std::to_string(boxType));
        if (boxType == 5 && !parameter.isNull() && m_answer == UICUtil::IUIWinMsgBox::kConfirmed)
            parameter->setTempValue(new PARI::CVariant(m_text));
        if (boxType == 7 && !parameter.isNull())
            thumbnailBytes = parameter->getValue(PARI::TEMP, true)->getByteArray()->getSize();
        return m_answer;
    }
    int thumbnailBytes = 0;

private:
    Calls& m_shown;
    std::string m_text;
    int m_answer;
};

class EbyDesignPlacement : public ebytest::CCombinedDesignFixture
{
protected:
    void TearDown() override
    {
        onUIThread([] { UICUtil::IUIWinMsgBox::deleteFactory(); });
        CCombinedDesignFixture::TearDown();
    }
    // Boxes that answer so from now on (text typed into a text box).
    void answerBoxes(int answer, const std::string& text = "")
    {
        onUIThread([&] {
            UICUtil::IUIWinMsgBox::setFactory(boxes = new CAnsweringBoxes(shown, text, answer));
        });
    }
    // The five hoops as rectangles of these sizes.
    void hoops(const std::vector<std::pair<int, int>>& sizes)
    {
        const int ids[] = {13, 5, 15, 6, 10};
        for (size_t i = 0; i < sizes.size(); ++i)
            store.replace(
                ids[i],
                ebytest::SHoopText::rectangle(sizes[i].first, sizes[i].second).toXml(ids[i]));
        HGD::clearHoopDataCache();
    }
    RcHandle<PCC::CCatalogEntry> entry(const std::string& name)
    {
        return RcHandle<PCC::CCatalogEntry>(new PCC::CCatalogEntry(name.c_str(), nullptr));
    }
    RcHandle<SDDI::CDeviceCatalogReader> reader(const std::string& bytes, bool readable = true)
    {
        return RcHandle<SDDI::CDeviceCatalogReader>(new UEPTest::CBytesReader(bytes, readable));
    }
    UEPI::CRect rectOf(Design& d, int index)
    {
        UEPI::CRect r;
        d.getDesignRect(r, combined().getDesign(static_cast<unsigned short>(index)));
        return r;
    }
    int selectedHoop()
    {
        int index = 0;
        onHoop([&](Hoop& h) { index = h.getSelectedHoop(); });
        return index;
    }

    Calls shown;
    CAnsweringBoxes* boxes = nullptr;
};

// Replacing gives one design, selected, in a hoop chosen for it and centred there, with the
// current stitch the first of stop layer 0; appending adds the design last, centred in the
// selected hoop, and selects it; an unreadable entry adds nothing and tells nobody.
TEST_F(EbyDesignPlacement, LoadingReplacesOrAppendsAndCentresTheNewDesignInTheHoop)
{
    hoops({{300, 200}, {1000, 1000}, {1400, 1400}, {1600, 1600}, {2000, 2000}});
    addStitches({{0, 0, 0}, {50, 50, 0}});
    onDesign([&](Design& d) {
        UEPI::IDesign* heart = d.loadAndAddDesign(true, reader(ebytest::motifBytes("Heart.exp")),
                                                  entry("Heart.exp"), 0);
        ASSERT_NE(heart, nullptr);
        EXPECT_EQ(d.getDesignCount(), 1);
        EXPECT_EQ(d.getSelectedDesignIndex(), 0);
        EXPECT_EQ(d.getCurrentStitchIndex(), d.getFirstStitchOfStopLayer(0));
        EXPECT_NE(d.findTransformationRecord(heart), nullptr);
    });
    EXPECT_EQ(selectedHoop(), 1) << "the first hoop larger both ways than Heart";
    EXPECT_EQ(designCalls.calls.back(), "changed 1");
    onDesign([&](Design& d) {
        const UEPI::CRect r = rectOf(d, 0);
        EXPECT_NEAR(r.centerX(), 500, 1);
        EXPECT_NEAR(r.centerY(), 500, 1);
        ASSERT_NE(d.loadAndAddDesign(false, reader(ebytest::motifBytes("Star.exp")),
                                     entry("Star.exp"), 0),
                  nullptr);
        EXPECT_EQ(d.getDesignCount(), 2);
        EXPECT_EQ(d.getSelectedDesignIndex(), 1);
        const UEPI::CRect star = rectOf(d, 1);
        EXPECT_NEAR(star.centerX(), 500, 1);
        EXPECT_NEAR(star.centerY(), 500, 1);
    });
    designCalls.take();
    onDesign([&](Design& d) {
        EXPECT_EQ(d.loadAndAddDesign(false, reader("", false), entry("Star.exp"), 0), nullptr);
        EXPECT_EQ(d.getDesignCount(), 2);
    });
    EXPECT_EQ(designCalls.take(), Calls{});
}

// A font entry asks for its text with box 5: cancelled, or confirmed empty, nothing is loaded;
// "AB" gives a lettering design with that text.
TEST_F(EbyDesignPlacement, AFontEntryAsksForItsTextAndBecomesALetteringDesign)
{
    selectRectangularHoop(1000, 1000);
    const std::string block = UEPTest::readFile(
        ebytest::sourceDir() + "/data/V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/"
                               "EbyAlphabets/Block.exp");
    auto font = [&] {
        RcHandle<PCC::CCatalogEntry> e = entry("Block.exp");
        e->setProperty(PARI::CParameterPtr(
            new PARI::CParameter(PARI::EBY_IS_FONT_FILE, new PARI::CVariant(true))));
        e->setProperty(PARI::CParameterPtr(
            new PARI::CParameter(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS,
                                 new PARI::CVariant("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))));
        return e;
    };
    struct SCase
    {
        int answer;
        const char* text;
        bool loaded;
    };
    for (const SCase& c : {SCase{1, "AB", false}, SCase{0, "", false}, SCase{0, "AB", true}})
    {
        SCOPED_TRACE(std::to_string(c.answer) + " '" + c.text + "'");
        answerBoxes(c.answer, c.text);
        shown.clear();
        onDesign([&](Design& d) {
            UEPI::IDesign* lettering = d.loadAndAddDesign(true, reader(block), font(), 0);
            EXPECT_EQ(lettering != nullptr, c.loaded);
            if (lettering != nullptr)
            {
                ASSERT_NE(lettering->getLetteringData(), nullptr);
                EXPECT_EQ(lettering->getLetteringData()->getText(), "AB");
            }
        });
        EXPECT_EQ(shown, Calls{"5"});
    }
}

// The first hoop larger than the designs both ways, the last when none is; one step up when the
// designs do not fit the hoop chosen (hoop 0 made an octagon, its corners cut 60 units along
// each edge: the 250 x 150 design centred in it, (25, 25) to (274, 174), has its corner stitch
// (25, 25) outside, as 25 + 25 < 60).
TEST_F(EbyDesignPlacement, AHoopIsChosenForTheDesigns)
{
    struct SCase
    {
        const char* name;
        int width;
        int height;
        bool octagon;
        int hoop;
    };
    const SCase cases[] = {
        {"small", 200, 100, false, 0},
        {"too tall for hoop 0", 200, 300, false, 1},
        {"larger than every hoop", 2500, 100, false, 4},
        {"fits hoop 0 by size, not by its outline", 250, 150, true, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        hoops({{300, 200}, {1000, 1000}, {1400, 1400}, {1600, 1600}, {3000, 3000}});
        if (c.octagon)
        {
            ebytest::SHoopText octagon = ebytest::SHoopText::rectangle(300, 200);
            octagon.outline = {{60, 0},    {0, 60},    {0, 140},  {60, 200},
                               {240, 200}, {300, 140}, {300, 60}, {240, 0}};
            store.replace(13, octagon.toXml(13));
            HGD::clearHoopDataCache();
        }
        renew();
        const float w = static_cast<float>(c.width - 1), h = static_cast<float>(c.height - 1);
        addStitches({{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}});
        onDesign([](Design& d) { d.autoSelectHoop(); });
        EXPECT_EQ(selectedHoop(), c.hoop);
    }
}

// Cloning in a hoop of 1000 x 1000: a design drawn rightwards (its last stitch further right of
// its first than above it) is placed one width to the right; past the hoop's right edge its left
// edge goes to x 0; when that leaves it where it was, it moves by (100, -100). A design drawn
// downwards goes one height up (y points up); past the hoop's top its bottom goes to y 0.
TEST_F(EbyDesignPlacement, AClonePlacedByTheDirectionItsStitchesRun)
{
    struct SCase
    {
        const char* name;
        ebytest::Nodes nodes;
        UEPI::CRect clone;
    };
    const SCase cases[] = {
        {"rightwards", {{100, 100, 0}, {300, 150, 0}}, UEPI::CRect(301, 150, 501, 100)},
        {"rightwards past the edge", {{500, 100, 0}, {800, 150, 0}}, UEPI::CRect(0, 150, 300, 100)},
        {"back where it was", {{0, 100, 0}, {600, 150, 0}}, UEPI::CRect(100, 50, 700, 0)},
        {"downwards", {{100, 300, 0}, {110, 200, 0}}, UEPI::CRect(100, 401, 110, 301)},
        {"downwards past the hoop's top",
         {{100, 900, 0}, {110, 800, 0}},
         UEPI::CRect(100, 100, 110, 0)},
    };
    selectRectangularHoop(1000, 1000);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        addStitches(c.nodes);
        onDesign([&](Design& d) {
            d.selectDesign(0);
            d.getActionCloneSelectedDesign()->execute();
            ASSERT_EQ(d.getDesignCount(), 2);
            EXPECT_EQ(d.getSelectedDesignIndex(), 1);
            EXPECT_EQ(rectOf(d, 1), c.clone);
            EXPECT_NE(d.findTransformationRecord(combined().getDesign(1)), nullptr);
        });
    }
}

// Deleting asks with box 7 and the design's thumbnail (120 x 120 on this screen): answer 1
// keeps it, 0 removes it and selects the design before. One design alone cannot be deleted.
TEST_F(EbyDesignPlacement, DeletingAsksFirstAndSelectsTheDesignBefore)
{
    PegKit kit;
    selectRectangularHoop(1000, 1000);
    addStitches({{100, 100, 0}, {200, 200, 0}});
    addStitches({{300, 300, 0}, {400, 400, 0}});
    addStitches({{500, 500, 0}, {600, 600, 0}});
    answerBoxes(1);
    onDesign([](Design& d) {
        d.selectDesign(2);
        d.getActionDeleteSelectedDesign()->execute();
        EXPECT_EQ(d.getDesignCount(), 3);
    });
    EXPECT_EQ(shown, Calls{"7"});
    EXPECT_GT(boxes->thumbnailBytes, 120 * 120 * 2);
    answerBoxes(0);
    onDesign([](Design& d) {
        d.getActionDeleteSelectedDesign()->execute();
        EXPECT_EQ(d.getDesignCount(), 2);
        EXPECT_EQ(d.getSelectedDesignIndex(), 1);
        d.removeDesign(d.getSelectedDesign());
        EXPECT_EQ(d.getDesignCount(), 1);
        EXPECT_EQ(d.getSelectedDesignIndex(), 0);
        EXPECT_FALSE(d.canDeleteSelectedDesign()) << "a single design, selected";
    });
    EXPECT_EQ(shown, (Calls{"7", "7"}));
}

// Removing by name also takes a design whose name was lost but whose only thread bears it;
// clearing leaves the selection at -2 until the next selection.
TEST_F(EbyDesignPlacement, RemovingByNameAndClearing)
{
    selectRectangularHoop(1000, 1000);
    addStitches({{100, 100, 0}, {200, 200, 0}});
    addStitches({{300, 300, 0}, {400, 400, 0}});
    addStitches({{500, 500, 0}, {600, 600, 0}});
    onDesign([&](Design& d) {
        combined().getDesign(0)->setName(Design::kBastingDesignName);
        combined().getStopLayer(2)->getThreadData()->setName(Design::kBastingDesignName);
        d.removeBastingStitches();
        EXPECT_EQ(d.getDesignCount(), 1);
        EXPECT_EQ(rectOf(d, 0), UEPI::CRect(300, 400, 400, 300));
        d.removeAllDesigns();
        EXPECT_EQ(d.getSelectedDesignIndex(), -2);
        EXPECT_EQ(d.getDesignCount(), 0);
        d.selectDesign(-1);
        EXPECT_EQ(d.getSelectedDesignIndex(), -1);
    });
}

// Basting around a design that reaches past the hoop's left edge (x -50 to 300, y 200 to 400,
// grown by 30: left -80, bottom 170, top 430) starts at x 1 with its tie-in: (1, 170), then
// (1, 170), (1, 180), (1, 190), (1, 180); the left side goes up in steps of 60. The basting
// design comes first in stitching order, named "$basting_stitches"; asking again replaces it.
TEST_F(EbyDesignPlacement, BastingStitchesTackAroundTheDesignsInsideTheHoop)
{
    selectRectangularHoop(1000, 1000);
    addStitches({{-50, 200, 0}, {300, 400, 0}});
    auto bastingNodes = [&] {
        std::vector<std::pair<int, int>> out;
        onUIThread([&] {
            UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes =
                combined().getDesign(0)->createStitchIterator();
            while (UEPI::IStitchCoord* node = nodes->next())
            {
                float x = 0, y = 0;
                node->getPosition(x, y);
                if (node->isStitch())
                    out.emplace_back(static_cast<int>(x), static_cast<int>(y));
            }
        });
        return out;
    };
    onDesign([](Design& d) { d.addBastingStitches(false); });
    onDesign([&](Design& d) {
        EXPECT_EQ(d.getDesignCount(), 2);
        EXPECT_STREQ(combined().getDesign(0)->getName(), Design::kBastingDesignName);
    });
    const auto nodes = bastingNodes();
    ASSERT_GE(nodes.size(), 8u);
    using P = std::pair<int, int>;
    EXPECT_EQ(
        std::vector<P>(nodes.begin(), nodes.begin() + 7),
        (std::vector<P>{{1, 170}, {1, 170}, {1, 180}, {1, 190}, {1, 180}, {1, 230}, {1, 290}}));
    for (const P& p : nodes)
    {
        EXPECT_GE(p.first, 0);
        EXPECT_LE(p.first, 1000);
    }
    onDesign([](Design& d) {
        d.addBastingStitches(false);
        EXPECT_EQ(d.getDesignCount(), 2) << "replaced, not added";
    });

    // A design reaching to y 1000 puts the top side at 1030, outside: each point there is
    // searched downwards in steps of 20 (1010 outside, 990 inside).
    renew();
    addStitches({{200, 200, 0}, {300, 1000, 0}});
    onDesign([](Design& d) { d.addBastingStitches(false); });
    int atTop = 0;
    for (const P& p : bastingNodes())
    {
        EXPECT_LE(p.second, 1000);
        atTop += p.second == 990 ? 1 : 0;
    }
    EXPECT_GE(atTop, 2);

    // Along the hoop the path is the hoop model's.
    std::vector<P> path;
    onHoop([&](Hoop& h) {
        UEPI::CIteratorAccess<UEPI::IStitchIterator> stitches;
        h.createBastingStitches(stitches, 60);
        while (UEPI::IStitchCoord* node = stitches->next())
        {
            float x = 0, y = 0;
            node->getPosition(x, y);
            path.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
    });
    onDesign([](Design& d) { d.addBastingStitches(true); });
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(bastingNodes(), path);
}

// Two Hearts side by side hold the blocks A, B, A, B (their threads alike): combining brings them
// together into the first design as A + A and B + B, so the selection is cleared (-1) and the
// records are made anew for the set and that design.
TEST_F(EbyDesignPlacement, CombiningColoursRebuildsTheRecordsAndTheSelection)
{
    selectRectangularHoop(1000, 1000);
    addMotif("Heart.exp");
    addMotif("Heart.exp");
    onDesign([&](Design& d) {
        // The second Heart, away from the first (a block cannot pass one it overlaps), takes
        // the threads of the first.
        UEPI::CTransformation away;
        away.translate(2000, 0);
        combined().getDesign(1)->applyTransformation(away);
        for (unsigned short i = 0; i < 2; ++i)
            d.setStopLayerThread(combined().getStopLayer(static_cast<unsigned short>(i + 2)),
                                 combined().getStopLayer(i)->getThreadData());
        d.refreshTransformationRecords();
        d.selectDesign(1);
        EXPECT_TRUE(d.combineEqualColours());
        EXPECT_EQ(d.getDesignCount(), 1);
        EXPECT_EQ(d.getStopLayerCount(), 2);
        EXPECT_EQ(d.getSelectedDesignIndex(), -1);
        EXPECT_NE(d.findTransformationRecord(d.getCombinedDesign()), nullptr);
        EXPECT_NE(d.findTransformationRecord(combined().getDesign(0)), nullptr);
        EXPECT_FALSE(d.combineEqualColours()) << "nothing left to bring together";
    });
}

} // namespace ebyplacement
