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

#include "embroidery/UEPI/ILetteringData.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_framework/UIF/IUIFTextProvider.h"

#include <gtest/gtest.h>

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

} // namespace
