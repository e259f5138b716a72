// The combined design model on the test's window thread over the real combined design: design
// and stop-layer selection with their notifications, the nearest stitch to a touch, the start
// stitch inside the hoop, the fits test and its cache, the width, height and time texts, and the
// nested models with the cutting-tool rule. The stitch data for the embroidery module is in
// EbyStitchDataTest.cpp.
//
// Designs are the authored motifs of "Motifs" (Heart and Star with 2 colour blocks, Flower with
// 3; their stitches lie within (0, 0)-(650, 650)) and stitch lists. A list added to the combined
// design becomes a design of one stop layer; a list that does not begin where the design before
// it ended gets a connecting jump in front (counted as a node), and a move longer than 127 units
// is split by jumps. The expected node indices below count those jumps.
#include "ui_embroidery/tests/EbyDesignTestSupport.h"

#include "embroidery/UEPExp/CStitchCoord.h"
#include "embroidery/UEPExp/CStopLayer.h"
#include "embroidery/UEPI/CTransformation.h"
#include "embroidery/UEPI/ILetteringData.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_framework/UIF/IUIFTextProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using ebytest::Nodes;
using Calls = std::vector<std::string>;
using Design = UICEby::CUICEbyCombinedDesign;

class EbyCombinedDesign : public ebytest::CCombinedDesignFixture
{
public:
    struct SState
    {
        int design;
        int stopLayer;
        bool operator==(const SState&) const = default;
    };

protected:
    SState state()
    {
        SState s{};
        onDesign([&](Design& d) {
            s = {d.getSelectedDesignIndex(), d.getCurrentStopLayerIndex()};
        });
        return s;
    }
    int currentStitch()
    {
        int s = 0;
        onDesign([&](Design& d) { s = d.getCurrentStitchIndex(); });
        return s;
    }
    std::string text(UIF::CUIFModel* model)
    {
        const char* t = model->getTextProvider()->getText();
        return t != nullptr ? t : "";
    }
};

std::ostream& operator<<(std::ostream& out, const EbyCombinedDesign::SState& s)
{
    return out << "design " << s.design << ", stop layer " << s.stopLayer;
}

// Each row on a fresh model: the motifs in the hoop, calls before the one under test, that call,
// then the selection and stop layer it leaves and the observer calls it made. Heart has stop
// layers 0 and 1, Star 2 and 3, Flower 4 to 6.
TEST_F(EbyCombinedDesign, SelectingDesignsAndStopLayersFollowEachOtherAndNotifyOnlyOnChange)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> motifs;
        std::function<void(Design&)> before;
        std::function<void(Design&)> call;
        SState after;
        Calls calls;
    };
    const Calls selected0 = {"changed 0"};
    const SCase cases[] = {
        {"one design: -1 keeps design 0",
         {"Heart.exp"},
         [](Design& d) { d.selectDesign(0); },
         [](Design& d) { d.selectDesign(-1); },
         {0, 0},
         {"changed 0"}},
        {"no design: any index gives -1",
         {},
         {},
         [](Design& d) { d.selectDesign(3); },
         {-1, -1},
         {"changed 0", "layer -1 -1", "changed 0"}},
        {"past the end gives the last design and its first stop layer",
         {"Heart.exp", "Star.exp", "Flower.exp"},
         {},
         [](Design& d) { d.selectDesign(9); },
         {2, 4},
         {"changed 0", "layer -1 4", "changed 0"}},
        {"the selected index again notifies nobody",
         {"Heart.exp", "Star.exp"},
         [](Design& d) { d.selectDesign(1); },
         [](Design& d) { d.selectDesign(1); },
         {1, 2},
         {}},
        {"a stop layer past the end gives the last; the selected design follows",
         {"Heart.exp", "Star.exp", "Flower.exp"},
         [](Design& d) { d.selectDesign(0); },
         [](Design& d) { d.selectStopLayer(99); },
         {2, 6},
         {"changed 0", "layer 0 6"}},
        {"a stop layer of another design",
         {"Heart.exp", "Star.exp", "Flower.exp"},
         [](Design& d) { d.selectDesign(0); },
         [](Design& d) { d.selectStopLayer(3); },
         {1, 3},
         {"changed 0", "layer 0 3"}},
        {"without a selected design the selection stays none",
         {"Heart.exp", "Star.exp", "Flower.exp"},
         {},
         [](Design& d) { d.selectStopLayer(5); },
         {-1, 5},
         {"changed 0", "layer -1 5"}},
        {"the current stop layer again notifies nobody",
         {"Heart.exp", "Star.exp"},
         [](Design& d) { d.selectStopLayer(1); },
         [](Design& d) { d.selectStopLayer(1); },
         {-1, 1},
         {}},
    };
    selectRectangularHoop(1000, 1000);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        for (const std::string& motif : c.motifs)
            addMotif(motif);
        if (c.before)
            onDesign(c.before);
        designCalls.take();
        onDesign(c.call);
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(designCalls.take(), c.calls);
        // The current stitch is the first stitch pair of the current stop layer.
        onDesign([](Design& d) {
            if (d.getCurrentStopLayerIndex() >= 0)
            {
                EXPECT_EQ(d.getStopLayerOfStitch(d.getCurrentStitchIndex()),
                          d.getCurrentStopLayerIndex());
            }
        });
    }
}

// Two designs of one stop layer each in a hoop of 1000 x 1000, touched at (500, 500):
//   design 0, stop layer 0: node 0 (450, 580), node 1 (near, 500)
//   design 1, stop layer 1: node 2 the connecting jump at (near, 500), node 3 (510, 500),
//                           node 4 (600, 600)
// The nearest stitch to the touch is node 3, 10 units away; node 1 lies near - 500 units away.
// In stop-layer mode on stop layer 0 node 1 wins below 25 units; with design 0 selected below
// 70. The delta counts the stitches from the current stitch (exclusive) to the pick
// (inclusive): from node 0 to node 3 these are nodes 1 and 3 (node 2 is a jump).
TEST_F(EbyCombinedDesign, TheNearestStitchToATouchBecomesCurrentPreferringTheCurrentLayerOrDesign)
{
    struct SCase
    {
        const char* name;
        int near;
        std::function<void(Design&)> before;
        int x, y;
        Calls calls;
        int stitch;
        int design;
    };
    auto stopLayerZero = [](Design& d) {
        d.selectStopLayer(0);
        d.setStopLayerMode(true);
    };
    auto designZero = [](Design& d) { d.selectDesign(0); };
    const SCase cases[] = {
        {"stop-layer mode, the layer's stitch 24 away", 524, stopLayerZero, 500, 500,
         Calls{"stitch 0 1 1", "changed 0"}, 1, -1},
        {"stop-layer mode, the layer's stitch 25 away", 525, stopLayerZero, 500, 500,
         Calls{"stitch 0 3 2", "changed 0"}, 3, -1},
        {"the selected design's stitch 69 away", 569, designZero, 500, 500,
         Calls{"stitch 0 1 1", "changed 0"}, 1, 0},
        {"the selected design's stitch 70 away; the selection follows", 570, designZero, 500, 500,
         Calls{"stitch 0 3 2", "changed 0"}, 3, 1},
        {"the current stitch is already the nearest", 570,
         [](Design& d) {
             d.selectDesign(0);
             d.selectNearestStitch(500, 500);
         },
         505, 500, Calls{}, 3, 1},
        {"backwards the delta is negative", 570, [](Design& d) { d.selectDesign(1); }, 450, 580,
         Calls{"stitch 3 0 -2", "changed 0"}, 0, 0},
        {"a point outside the hoop", 570, designZero, 1500, 500, Calls{}, 0, 0},
    };
    selectRectangularHoop(1000, 1000);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        const float near = static_cast<float>(c.near);
        addStitches({{450, 580, 0}, {near, 500, 0}});
        addStitches({{510, 500, 0}, {600, 600, 0}});
        onDesign(c.before);
        designCalls.take();
        onDesign([&](Design& d) { d.selectNearestStitch(c.x, c.y); });
        EXPECT_EQ(designCalls.take(), c.calls);
        EXPECT_EQ(currentStitch(), c.stitch);
        EXPECT_EQ(state().design, c.design);
    }
}

// One design in a hoop of 1000 x 1000 (inside: 0 <= x, y <= 1000); s a stitch inside, o one
// outside (x -10), j a jump:
//   node  0 1 2 3 4 5 6 7 8 9 10
//         s o s j s s j j o s s
// Pairs of stitches inside that follow each other (jumps between them allowed): (2, 4), (4, 5),
// (9, 10). Forward from f: the first pair starting at f or later. Backward from f: the last pair
// whose second stitch lies at f + 1 or before; when node f is a jump, also the pair it
// interrupts (from 3: (2, 4); from 6 the next stitch inside, 9, pairs with nothing). From 0
// always forward.
TEST_F(EbyCombinedDesign, TheStartStitchIsTheFirstOfTwoStitchesInsideTheHoop)
{
    selectRectangularHoop(1000, 1000);
    addStitches({{10, 10, 0},
                 {-10, 20, 0},
                 {10, 30, 0},
                 {10, 40, 1},
                 {20, 50, 0},
                 {30, 60, 0},
                 {40, 70, 1},
                 {50, 80, 1},
                 {-10, 90, 0},
                 {10, 100, 0},
                 {20, 110, 0}});
    struct SCase
    {
        int from;
        bool forward;
        int start;
    };
    const SCase cases[] = {
        {0, true, 2},  {1, true, 2},   {2, true, 2},  {3, true, 4},   {5, true, 9},
        {9, true, 9},  {10, true, -1}, {0, false, 2}, {2, false, -1}, {3, false, 2},
        {4, false, 4}, {6, false, 4},  {8, false, 4}, {9, false, 9},  {20, false, 9},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("from " + std::to_string(c.from) + (c.forward ? " forward" : " backward"));
        onDesign([&](Design& d) { EXPECT_EQ(d.findStartStitch(c.from, c.forward), c.start); });
    }
}

// The fits test in the authored octagonal hoop 5 (1000 x 1000, its corners cut along x + y =
// 150 and the like). A square well inside fits by its corners alone, without a walk over the
// stitches; a diamond reaching to 20 from each edge has its rectangle's corners outside but all
// stitches inside; a stitch at (10, 100) (x + y = 110) lies outside. The answer is kept over a
// selection change and asked anew after a change of geometry.
TEST_F(EbyCombinedDesign, DesignsFitByTheirCornersOrElseByEveryStitchAndTheAnswerIsKept)
{
    const Nodes square = {{200, 200, 0}, {300, 300, 0}, {400, 200, 0}, {300, 100, 0}};
    const Nodes diamond = {{20, 500, 0}, {500, 20, 0}, {980, 500, 0}, {500, 980, 0}, {20, 500, 0}};
    // The fits answer and the stitch walks it took.
    auto fits = [this] {
        std::pair<bool, int> answer;
        onDesign([&](Design& d) {
            const int before = manager->combined.stitchWalks;
            answer.first = d.doesDesignFitIntoHoop();
            answer.second = manager->combined.stitchWalks - before;
        });
        return answer;
    };
    using Answer = std::pair<bool, int>;

    addStitches(square);
    EXPECT_EQ(fits(), Answer(false, 0)) << "no hoop selected";
    onHoop([](Hoop& h) { h.setSelectedHoop(1, true); });
    EXPECT_EQ(fits(), Answer(true, 0)) << "the corners fit";

    renew();
    addStitches(diamond);
    EXPECT_EQ(fits(), Answer(true, 1)) << "a corner outside, every stitch inside";
    onDesign([](Design& d) { d.selectDesign(0); });
    EXPECT_EQ(fits(), Answer(true, 0)) << "kept over a selection change";
    onDesign([](Design& d) { EXPECT_EQ(d.recalculateStitchData(nullptr), nullptr); });
    EXPECT_EQ(fits(), Answer(true, 1)) << "asked anew after a recalculation";
    onUIThread([this] {
        UEPI::CTransformation left;
        left.translate(-100, 0);
        combined().applyTransformation(left);
    });
    EXPECT_EQ(fits(), Answer(true, 0)) << "kept until the change is told";
    onDesign([](Design& d) { d.notifyDesignChanged(true); });
    EXPECT_EQ(fits(), Answer(false, 1)) << "moved out across the left edge";

    renew();
    addStitches(diamond);
    addStitches({{10, 100, 0}, {30, 300, 0}});
    EXPECT_EQ(fits(), Answer(false, 1)) << "one stitch outside";
}

// The stop layer of a stitch, a stop layer's first stitch, node count and the nodes before it,
// and the stitch count, answered from the table the model keeps, are what counting the blocks
// answers, over designs changed in turn behind the model's back: none, motifs and stitch lists,
// an empty block and one behind it (the stitch walk ends at the empty one, the blocks go on),
// a removal, the combining of equal threads, a move (which strips the jumps), none again.
TEST_F(EbyCombinedDesign, StopLayerTableAnswersAsCountingTheBlocks)
{
    selectRectangularHoop(1000, 1000);
    const struct
    {
        const char* what;
        std::function<void(UEPExp::CCombinedDesign&)> change;
    } steps[] = {
        {"no design", [](UEPExp::CCombinedDesign&) {}},
        {"a motif",
         [](UEPExp::CCombinedDesign& c) { UEPTest::load(c, ebytest::motifBytes("Heart.exp")); }},
        {"a stitch list with a long move behind it",
         [](UEPExp::CCombinedDesign& c) {
             c.addDesignFromIterator(
                 ebytest::stitchList({{10, 10, 0}, {20, 10, 0}, {400, 10, 0}, {410, 20, 0}}), 0);
         }},
        {"two motifs in front",
         [](UEPExp::CCombinedDesign& c) {
             UEPTest::load(c, ebytest::motifBytes("Flower.exp"));
             UEPTest::load(c, ebytest::motifBytes("Star.exp"));
         }},
        {"an empty block and one behind it",
         [](UEPExp::CCombinedDesign& c) {
             UEPExp::CStopLayer* last = c.getFirstDesign()->getFirstLayer();
             while (last->getNext() != nullptr)
                 last = last->getNext();
             auto* empty = new UEPExp::CStopLayer;
             auto* behind = new UEPExp::CStopLayer;
             behind->setFirstNode(new UEPExp::CStitchCoord(30, 30, 0));
             empty->setNext(behind);
             last->setNext(empty);
         }},
        {"the first design removed",
         [](UEPExp::CCombinedDesign& c) { c.removeDesign(c.getFirstDesign()->getId()); }},
        {"equal threads combined", [](UEPExp::CCombinedDesign& c) { c.combineEqualColours(); }},
        {"moved",
         [](UEPExp::CCombinedDesign& c) {
             UEPI::CTransformation move;
             move.tx = 5;
             c.applyTransformation(move);
         }},
        {"cleared", [](UEPExp::CCombinedDesign& c) { c.clear(); }},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        onUIThread([&] { step.change(combined()); });
        onDesign([&](Design& d) {
            // Counted block by block, as each stop layer's nodes lie in the walk.
            std::vector<int> counts;
            UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers =
                combined().createStopLayerIterator();
            while (UEPI::IStopLayer* layer = layers->next())
                counts.push_back(layer->createStitchIterator()->getCount());
            const int layerCount = static_cast<int>(counts.size());
            auto before = [&](int layer) {
                int first = 0;
                for (int i = 0; i < std::min(layer, layerCount); ++i)
                    first += counts[static_cast<std::size_t>(i)];
                return first;
            };
            auto layerOf = [&](int stitch) {
                int nodes = 0;
                for (int i = 0; i < layerCount; ++i)
                    if ((nodes += counts[static_cast<std::size_t>(i)]) > stitch)
                        return i;
                return layerCount;
            };
            const int stitches = combined().createStitchIterator()->getCount();
            EXPECT_EQ(d.getStitchCount(nullptr), stitches);
            for (int stitch = -2; stitch <= before(layerCount) + 2; ++stitch)
                ASSERT_EQ(d.getStopLayerOfStitch(stitch), layerOf(stitch)) << "stitch " << stitch;
            for (int layer = -1; layer <= layerCount + 1; ++layer)
            {
                SCOPED_TRACE("stop layer " + std::to_string(layer));
                const bool exists = layer >= 0 && layer < layerCount;
                EXPECT_EQ(d.getStopLayerStitchCount(layer),
                          exists ? counts[static_cast<std::size_t>(layer)] : 0);
                EXPECT_EQ(d.getStitchesBeforeStopLayer(layer), before(layer));
                const int start = d.findStartStitch(before(layer), true);
                EXPECT_EQ(d.getFirstStitchOfStopLayer(layer), start != -1 ? start : before(layer));
            }
        });
    }
}

// Three designs of one stop layer each:
//   0 "$basting_stitches": stitches (100, 100) and (200, 200) around a jump at (50, 250)
//   1 without a name:      stitches (400, 400), (500, 450)
//   2 "Rose":              stitches (600, 300), (650, 320)
// The designs without basting cover (400, 300)-(650, 450) (left, bottom)-(right, top); the
// stitch of all designs nearest to its bottom is (600, 300).
TEST_F(EbyCombinedDesign, RectanglesIndicesBorderPointsAndThreadsOfTheDesigns)
{
    selectRectangularHoop(1000, 1000);
    addStitches({{100, 100, 0}, {50, 250, 1}, {200, 200, 0}});
    addStitches({{400, 400, 0}, {500, 450, 0}});
    addStitches({{600, 300, 0}, {650, 320, 0}});
    onDesign([&](Design& d) {
        combined().getDesign(0)->setName(Design::kBastingDesignName);
        combined().getDesign(2)->setName("Rose");
        UEPI::CRect rect;
        d.getDesignsRectWithoutBasting(rect);
        EXPECT_EQ(rect, UEPI::CRect(400, 450, 650, 300));
        d.getStitchesRect(rect, combined().getDesign(0));
        EXPECT_EQ(rect, UEPI::CRect(100, 200, 200, 100)) << "the jump is no stitch";
        d.getStitchesRect(rect, nullptr);
        EXPECT_EQ(rect, UEPI::CRect());

        EXPECT_EQ(d.getDesignOfStopLayer(2), 2);
        EXPECT_EQ(d.getDesignOfStopLayer(-3), 0);
        EXPECT_EQ(d.getDesignOfStopLayer(9), 0);
        EXPECT_EQ(d.getFirstStopLayerOfDesign(2), 2);
        EXPECT_EQ(d.getFirstStopLayerOfDesign(5), 0);
        EXPECT_EQ(d.getStopLayerOfStitch(0), 0);
        EXPECT_EQ(d.getStopLayerOfStitch(9999), 3) << "the count past the end";
        EXPECT_EQ(d.getStopLayerStitchCount(7), 0);
        EXPECT_EQ(d.getStopLayer(-1), nullptr);

        int x = 0, y = 0;
        d.setBorderRefEndPoint(420, 310, false);
        d.getBorderRefEndPoint(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(420, 310));
        d.setBorderRefStartPoint(5, -5, true);
        d.getBorderRefStartPoint(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(405, 445));
        d.resetBorderRefPoints();
        d.getBorderRefEndPoint(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(600, 300));
        d.getBorderRefStartPoint(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(600, 445)) << "its y stays";

        // In hoop-position mode the position is the selected design's centre.
        d.selectDesign(1);
        d.setHoopPositionMode(true);
        d.getCurrentPosition(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(450, 425));
    });

    // A stop layer takes another thread's colour, name and number, not its brand.
    designCalls.take();
    onDesign([&](Design& d) {
        UEPI::IThreadData* source = combined().getStopLayer(2)->getThreadData();
        source->setColor1(1);
        source->setColor2(2);
        source->setColor3(3);
        source->setName("Rose");
        source->setNumber("1119");
        source->setBrand("Chart");
        UEPI::IStopLayer* layer = d.getStopLayer(1);
        d.setStopLayerThread(layer, source);
        UEPI::IThreadData* taken = layer->getThreadData();
        EXPECT_EQ(std::vector<int>({taken->getColor1(), taken->getColor2(), taken->getColor3()}),
                  std::vector<int>({1, 2, 3}));
        EXPECT_STREQ(taken->getName(), "Rose");
        EXPECT_STREQ(taken->getNumber(), "1119");
        EXPECT_STREQ(taken->getBrand(), "");
        EXPECT_STREQ(d.getModelCurrentStopLayerThreadCode()->getText(), "1119");
        UIF::CUIFColor colour;
        Design::getStopLayerColor(colour, layer);
        EXPECT_EQ(colour, UIF::CUIFColor(3, 2, 1));
        Design::getStopLayerColor(colour, nullptr);
        EXPECT_FALSE(colour.isDefined());
    });
    EXPECT_EQ(designCalls.take(), Calls{"changed 0"});
}

// A design of 699 nodes from x 0 to 1008 and y 0 to 98 (rectangle 1009 x 99 units), and one of
// 700 nodes that begins where the first ends (no connecting jump). At 700 stitches a minute the
// first takes 0 minutes ("< 1 min."), the second 1; with a published speed limit of 500 the
// module runs at 350 a minute: 1 and 2 minutes. A limit of 1 leaves no speed (70 % of it is 0)
// and is not timed by. Widths and heights are whole millimetres, tenths cut off.
TEST_F(EbyCombinedDesign, WidthHeightAndStitchingTimeTexts)
{
    Nodes first;
    for (int i = 0; i < 699; ++i)
        first.emplace_back(static_cast<float>(i * 1008 / 698), static_cast<float>(i % 2 * 98), 0);
    Nodes second;
    for (int i = 0; i < 700; ++i)
        second.emplace_back(static_cast<float>(1008 - i), static_cast<float>(i % 2 * 10), 0);
    selectRectangularHoop(2000, 2000);
    addStitches(first);
    addStitches(second);
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> publisher;
    onUIThread([&] {
        publisher =
            std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
    });
    auto publish = [&](int32_t limit) {
        onUIThread([&] {
            publisher->send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::EBY_SPEED_LIMIT, new PARI::CVariant(limit))));
        });
    };
    // The texts of the design selected.
    auto texts = [&](int index) {
        std::vector<std::string> out;
        onDesign([&](Design& d) {
            d.selectDesign(index);
            d.notifyDesignChanged(false);
            out = {text(d.getModelDesignWidth()), text(d.getModelDesignHeight()),
                   text(d.getModelStitchingTime())};
        });
        return out;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(texts(0), (Texts{"100 mm", "9 mm", "< 1 min."}));
    EXPECT_EQ(texts(1)[2], "1 min.");
    publish(500);
    EXPECT_EQ(texts(0)[2], "1 min.");
    EXPECT_EQ(texts(1)[2], "2 min.");
    publish(1);
    EXPECT_EQ(texts(1)[2], "1 min.");
    onUIThread([&] { publisher.reset(); });
}

// The models the embroidery screen's buttons show: the design selector over one and two
// designs and a lettering design, the delete and clone flags, the stop-layer selector of Flower
// (3 stop layers) and the two mode models as widgets set them.
TEST_F(EbyCombinedDesign, SelectionAndStateModelsShowTheDesignsAndTheirStopLayers)
{
    selectRectangularHoop(1000, 1000);
    addMotif("Heart.exp");
    onDesign([&](Design& d) {
        d.selectDesign(0);
        auto* selector = d.getModelDesignSelector();
        EXPECT_FALSE(selector->isVisible()) << "one design";
        EXPECT_FALSE(selector->isHighlighted());
        EXPECT_EQ(text(selector), "1");
        EXPECT_FALSE(d.getModelCanDeleteSelectedDesign()->isEnabled());
        EXPECT_FALSE(d.getModelCanDeleteSelectedDesign()->isVisible());
        EXPECT_TRUE(d.getModelCanCloneSelectedDesign()->isEnabled());
        EXPECT_TRUE(d.getModelHasDesign()->isVisible());
        EXPECT_FALSE(d.getModelIsLetteringDesign()->isVisible());
    });

    addMotif("Star.exp");
    // Block, the machine's own font, with the characters of its catalog entry, reads "AB".
    onUIThread([this] {
        RcHandle<PCC::CCatalogEntry> entry(new PCC::CCatalogEntry("Block.exp", nullptr));
        entry->setProperty(PARI::CParameterPtr(
            new PARI::CParameter(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS,
                                 new PARI::CVariant("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))));
        RcHandle<SDDI::CDeviceCatalogReader> reader(new UEPTest::CBytesReader(UEPTest::readFile(
            ebytest::sourceDir() + "/data/V/EBY_DATA/INTERN_EBY_DESIGNS/"
                                   "EmbroideryUserDesigns/EbyAlphabets/Block.exp")));
        UEPI::IDesign* lettering = combined().loadAndAddLetteringDesign(reader, entry, 0);
        ASSERT_NE(lettering, nullptr);
        lettering->getLetteringData()->setText("AB");
    });
    ebytest::CNotifications selectorSeen;
    onDesign([&](Design& d) {
        auto* selector = d.getModelDesignSelector();
        selector->addObserver(&selectorSeen);
        selector->setValue(-1.0f);
        EXPECT_EQ(selectorSeen.take(), 1);
        EXPECT_TRUE(selector->isVisible()) << "three designs";
        EXPECT_TRUE(selector->isHighlighted()) << "none selected";
        EXPECT_EQ(text(selector), "");
        EXPECT_FALSE(d.getModelCanDeleteSelectedDesign()->isEnabled()) << "none selected";
        EXPECT_FALSE(d.getModelIsLetteringDesign()->isVisible()) << "the whole set";
        EXPECT_EQ(selector->getMinimum(), -1.0f);
        EXPECT_EQ(selector->getMaximum(), 2.0f);

        selector->setValue(2.7f);
        EXPECT_EQ(d.getSelectedDesignIndex(), 2);
        EXPECT_EQ(text(selector), "3");
        EXPECT_TRUE(d.getModelIsLetteringDesign()->isVisible());
        EXPECT_TRUE(d.getModelCanDeleteSelectedDesign()->isEnabled());
        d.selectDesign(1);
        EXPECT_FALSE(d.getModelIsLetteringDesign()->isVisible());
        selector->removeObserver(&selectorSeen);
    });

    renew();
    addMotif("Flower.exp");
    onDesign([&](Design& d) {
        auto* layers = d.getModelStopLayerSelector();
        d.selectDesign(0);
        EXPECT_EQ(text(layers), "1/3");
        EXPECT_EQ(layers->getMaximum(), 2.0f);
        layers->setValue(2.0f);
        EXPECT_EQ(d.getCurrentStopLayerIndex(), 2);
        EXPECT_EQ(text(layers), "3/3") << "built anew after the update";
        EXPECT_TRUE(d.getModelHasMultipleStopLayers()->isEnabled());

        auto* stopLayerMode = d.getModelStopLayerMode();
        auto* hoopPosMode = d.getModelHoopPosMode();
        stopLayerMode->setValue(1.0f);
        EXPECT_TRUE(d.isStopLayerMode());
        EXPECT_TRUE(stopLayerMode->isHighlighted());
        EXPECT_EQ(text(stopLayerMode), "3");
        hoopPosMode->setValue(0.5f);
        EXPECT_TRUE(d.isHoopPositionMode());
        EXPECT_FALSE(d.isStopLayerMode()) << "the modes exclude each other";
        EXPECT_EQ(stopLayerMode->getValue(), 0.0f);
        stopLayerMode->setValue(1.0f);
        EXPECT_FALSE(d.isHoopPositionMode());
        EXPECT_EQ(hoopPosMode->getValue(), 0.0f);
        stopLayerMode->setValue(0.0f);
        EXPECT_EQ(d.getSelectedDesignIndex(), 0) << "leaving stop-layer mode selects anew";
    });
}

// The thread models of the current stop layer: the swatch drawn 28 x 28 pixels in the thread's
// colour (red D0, green 10, blue 20: RGB565 (0xD0 >> 3) << 11 | (0x10 >> 2) << 5 | 0x20 >> 3 =
// 0xD084) with a black frame, centred in a 40 x 40 widget, so from (6, 6) to (33, 33); it keeps
// its colour without a stop layer. The thread number and name are cut to 49 characters.
TEST_F(EbyCombinedDesign, TheCurrentStopLayersThreadShowsAsSwatchNumberAndName)
{
    constexpr uint16_t kGround = 0x8410;
    PegKit kit(40, 40);
    PegThing widget(PegRect(0, 0, 39, 39));
    auto drawSwatch = [&] {
        std::vector<uint16_t> pixels;
        onDesign([&](Design& d) {
            UIF::IUIFBitmapProvider* swatch =
                d.getModelCurrentStopLayerThreadColor()->getBitmapProvider();
            ASSERT_NE(swatch, nullptr);
            widget.beginDraw();
            widget.drawRectangle(PegRect(0, 0, 39, 39), PegColor(kGround, kGround), 0);
            swatch->drawMissing(&widget);
            widget.endDraw();
        });
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                pixels.push_back(kit.screen.getPixel(x, y));
        return pixels;
    };
    selectRectangularHoop(1000, 1000);
    addMotif("Flower.exp");
    const std::string longNumber(60, '7');
    const std::string longName = "Isacord 40 " + std::string(49, 'x');
    onDesign([&](Design& d) {
        UEPI::IThreadData* thread = combined().getStopLayer(0)->getThreadData();
        thread->setColor3(0xD0);
        thread->setColor2(0x10);
        thread->setColor1(0x20);
        thread->setNumber(longNumber.c_str());
        thread->setName(longName.c_str());
        d.selectDesign(0);
        EXPECT_EQ(d.getModelCurrentStopLayerThreadCode()->getText(), longNumber.substr(0, 49));
        EXPECT_EQ(d.getModelCurrentStopLayerThreadBrand()->getText(), longName.substr(0, 49));
    });
    const std::vector<uint16_t> drawn = drawSwatch();
    auto at = [&](int x, int y) { return drawn[static_cast<size_t>(y * 40 + x)]; };
    EXPECT_EQ(at(20, 20), 0xD084);
    EXPECT_EQ(at(6, 6), 0x0000);
    EXPECT_EQ(at(33, 33), 0x0000);
    EXPECT_EQ(at(5, 20), kGround);
    EXPECT_EQ(at(34, 20), kGround);
    EXPECT_EQ(at(20, 5), kGround);
    EXPECT_EQ(at(20, 34), kGround);

    // Without designs there is no current stop layer: the swatch stays, the texts empty.
    onDesign([&](Design& d) {
        combined().clear();
        d.getModelCurrentStopLayerThreadColor()->update();
        d.getModelCurrentStopLayerThreadCode()->update();
        d.getModelCurrentStopLayerThreadBrand()->update();
        EXPECT_STREQ(d.getModelCurrentStopLayerThreadCode()->getText(), "");
        EXPECT_STREQ(d.getModelCurrentStopLayerThreadBrand()->getText(), "");
    });
    EXPECT_EQ(drawSwatch(), drawn);
}

// The parameter owner as the machine has one: it hears the published cutting tool and the
// requests for threadless stitching, in the order they come.
class CCuttingToolOwner : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    CCuttingToolOwner()
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
            PARI::EBY_USE_CUTTING_TOOL, true);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::TAV_THREADLESS_STITCHING, true);
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        heard.push_back(
            "tool " +
            std::to_string(message.getParameter()->getValue(PARI::TEMP, true)->getLong()));
    }
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        heard.push_back(
            std::string("threadless ") +
            (message.getParameter()->getValue(PARI::TEMP, true)->getBool() ? "on" : "off"));
    }
    Calls heard;
};

// Each row on a machine where nothing was published: the current stop layer's thread name and
// colour name in turn, and what the owner heard after each.
TEST_F(EbyCombinedDesign, AStopLayerThatNamesACuttingToolPublishesItAndAsksForThreadlessStitching)
{
    struct SStep
    {
        const char* name;
        const char* colourName;
        Calls heard;
    };
    struct SCase
    {
        const char* what;
        std::vector<SStep> steps;
    };
    const SCase cases[] = {
        {"a tool, then plain threads",
         {{"Cut-2 blade", "", {"tool 2", "threadless on"}},
          {"Isacord 40", "Red", {"tool 0", "threadless off"}},
          {"Isacord 40", "Blue", {}}}},
        {"tools are tried from 1 to 4", {{"Cut 3 and Cut 1", "", {"tool 1", "threadless on"}}}},
        {"the colour name counts too", {{"Isacord 40", "Cut-4", {"tool 4", "threadless on"}}}},
        {"nothing published before", {{"Isacord 40", "Cut", {"tool 0"}}}},
        {"no digit, no tool", {{"Cut-5", "Cut 0", {"tool 0"}}, {"Cut", "", {}}}},
    };
    selectRectangularHoop(1000, 1000);
    addMotif("Heart.exp");
    onDesign([](Design& d) { d.selectStopLayer(0); });
    std::unique_ptr<CCuttingToolOwner> owner;
    onUIThread([&] { owner = std::make_unique<CCuttingToolOwner>(); });
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        for (const SStep& step : c.steps)
        {
            SCOPED_TRACE(step.name);
            onDesign([&](Design& d) {
                UEPI::IThreadData* thread = combined().getStopLayer(0)->getThreadData();
                thread->setName(step.name);
                thread->setBrand(step.colourName);
                d.getModelCurrentStopLayerThreadBrand()->update();
            });
            onUIThread([&] { EXPECT_EQ(std::exchange(owner->heard, {}), step.heard); });
        }
    }

    // Leaving the screen withdraws the tool.
    onDesign([&](Design& d) {
        combined().getStopLayer(0)->getThreadData()->setName("Cut-3");
        d.getModelCurrentStopLayerThreadBrand()->update();
        d.deInitialize(UICI::CUIConfirmationPtr());
    });
    onUIThread([&] {
        EXPECT_EQ(owner->heard, (Calls{"tool 3", "threadless on", "tool 0", "threadless off"}));
        owner.reset();
    });
}

// A catalog entry's writer in memory: the object as a stream writes it, or a refusal (a card
// that is full).
class CMemoryWriter : public SDDI::CDeviceCatalogWriter
{
public:
    explicit CMemoryWriter(bool accepts) : m_accepts(accepts) {}
    bool writeObject(SERI::ISerializable* object) override
    {
        if (!m_accepts)
            return false;
        SERI::CBinaryBufferWriter writer(&bytes);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        streamer.writeSerializable(*object);
        streamer.flush();
        return true;
    }
    std::string bytes;

private:
    bool m_accepts;
};

// The designs are written whole, through a catalog writer or into a stream, as the same bytes
// the combined design writes of itself; the answer says whether the writer took them, and
// writing changes nothing and tells nobody.
TEST_F(EbyCombinedDesign, TheDesignsAreWrittenWholeThroughAWriterOrIntoAStream)
{
    selectRectangularHoop(1000, 1000);
    addMotif("Heart.exp");
    addMotif("Flower.exp");
    onDesign([](Design& d) { d.selectDesign(1); });
    designCalls.take();
    auto streamed = [](const std::function<void(SERI::IOutputStreamer&)>& write) {
        std::string out;
        SERI::CBinaryBufferWriter writer(&out);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        write(streamer);
        streamer.flush();
        return out;
    };
    onDesign([&](Design& d) {
        const std::string own = streamed([&](SERI::IOutputStreamer& s) { combined().writeTo(s); });
        EXPECT_GT(own.size(), 1000u);
        EXPECT_EQ(streamed([&](SERI::IOutputStreamer& s) { d.writeTo(s); }), own);

        RcHandle<SDDI::CDeviceCatalogWriter> accepting(new CMemoryWriter(true));
        EXPECT_TRUE(d.writeToWriter(accepting));
        EXPECT_EQ(static_cast<CMemoryWriter&>(*accepting).bytes, own);
        EXPECT_FALSE(
            d.writeToWriter(RcHandle<SDDI::CDeviceCatalogWriter>(new CMemoryWriter(false))));
        EXPECT_FALSE(d.writeToWriter(RcHandle<SDDI::CDeviceCatalogWriter>()));
        EXPECT_EQ(d.getDesignCount(), 2);
        EXPECT_EQ(d.getSelectedDesignIndex(), 1);
    });
    EXPECT_EQ(designCalls.take(), Calls{});
}

// The delete and clone actions of the screen reach the model's operations.
class EbyCombinedDesignActions : public ebytest::CCombinedDesignFixture
{
protected:
    class CRecordingDesign : public Design
    {
    public:
        void cloneSelectedDesign() override { done.push_back("clone"); }
        void deleteSelectedDesign() override { done.push_back("delete"); }
        Calls done;
    };
    Design* makeDesign() override { return new CRecordingDesign(); }
};

TEST_F(EbyCombinedDesignActions, DeleteAndCloneButtonsReachTheModel)
{
    onDesign([](Design& d) {
        d.getActionDeleteSelectedDesign()->execute();
        d.getActionCloneSelectedDesign()->execute();
        EXPECT_EQ(static_cast<CRecordingDesign&>(d).done, (Calls{"delete", "clone"}));
    });
}

// The model takes a reference on itself while it has things; a holder keeps it past terminate,
// with its nested models, drawer and redraw timer gone. Without a design manager its relations
// fail. On the window thread, as the embroidery sub-application makes it (the redraw timer
// belongs to that thread).
class EbyCombinedDesignLifecycle : public UICITest::CUIFixture
{
};

TEST_F(EbyCombinedDesignLifecycle, ItsOwnReferenceLastsFromCreateThingsToTerminate)
{
    UEPI::IUepMGR::deleteInstance();
    onUIThread([] {
        UIF::TUIFRef<Design> holder;
        auto* design = new Design();
        ASSERT_TRUE(design->createThings());
        EXPECT_EQ(design->getRefCount(), 1);
        EXPECT_NE(design->getBitmapProvider(), nullptr) << "the drawer";
        EXPECT_NE(design->getRedrawTimer(), nullptr);
        EXPECT_FALSE(design->resolveRelations());
        holder = design;
        design->terminate();
        EXPECT_EQ(design->getRefCount(), 1);
        EXPECT_EQ(design->getModelDesignSelector(), nullptr);
        EXPECT_EQ(design->getActionCloneSelectedDesign(), nullptr);
        EXPECT_EQ(design->getBitmapProvider(), nullptr);
        EXPECT_EQ(design->getRedrawTimer(), nullptr);
        holder = nullptr; // the last reference: the model goes
    });
}

TEST(EbyCombinedDesignDeathTest, AModelWithoutItsOwnerIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Design::CModelHasDesign(nullptr), "owner != nullptr");
}

} // namespace
