// The embroidery screen's drawing of the designs in the hoop: a set of 50,000 stitches in five
// colour blocks (600 x 400 design units, satin-like zigzag rows) drawn shaded and finished into a
// 320 x 200 hoop view for the first time (an off-screen drawing made, nothing kept before), and
// the same view drawn again from the kept drawing, beside a full repaint of the machine's screen
// (bench/screen_repaint.cpp) in one run. Rounds alternate between the three and each reports its
// median. Each is timed by this thread's processor time: beside a process spinning on the same
// processor, a wall clock counts that process's slices as they land in a draw of about a
// millisecond or in the short repaints. Goal: the kept redraw within 2 repaints, the first draw
// within 60.
#include "bench/BenchMode.h"
#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPI/CSimpleStitchIterator.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "platform/peg/PegThing.h"
#include "platform/win/WinHostWindow.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// The thread's processor time one run of `run` takes, in microseconds, over `count` (what the
// run did that many times).
template <class F> double usEach(int count, F&& run)
{
    return benchmode::threadSecondsOf(run) * 1e6 / count;
}
const int Repaints = benchmode::count(500, 5);
constexpr int FirstDraws = 5;
const int KeptDraws = benchmode::count(500, 5);
const int Rounds = benchmode::count(7);
constexpr int Blocks = 5;
constexpr int StitchesPerBlock = 10000;

using benchmode::median;

class CBenchDesigns : public UEPI::IUepMGR
{
public:
    UEPI::ICombinedDesign* getCombinedDesign() override { return &combined; }
    UEPI::ICombinedDesign* createCombinedDesign() override { return new UEPExp::CCombinedDesign(); }
    UEPExp::CCombinedDesign combined;
};

// Block b: zigzag rows 4 units apart across its own band of 600 x 80 units.
UEPI::CIteratorAccess<UEPI::IStitchIterator> block(int b)
{
    auto* list = new UEPI::CSimpleStitchIterator();
    for (int i = 0; i < StitchesPerBlock; ++i)
    {
        const int row = i / 40;
        const int column = i % 40;
        const float x = static_cast<float>(row % 2 == 0 ? column * 15 : 600 - column * 15);
        const float y = static_cast<float>(b * 80 + (row % 20) * 4 + (column % 2) * 2);
        list->add(x, y, 0);
    }
    return UEPI::CIteratorAccess<UEPI::IStitchIterator>(list);
}

} // namespace

int main()
{
    benchmode::pinProcess(1);
    OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    auto window = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Headless);
    UUIWin32::CPegWinScreen16Bit screen(PegRect(0, 0, 319, 240), window.get());
    PegThing::setScreen(&screen);
    PegThing thing(PegRect(0, 0, 319, 240));
    PegThing view(PegRect(0, 20, 319, 219));

    auto* designs = new CBenchDesigns();
    UEPI::IUepMGR::setInstance(designs);
    for (int b = 0; b < Blocks; ++b)
        designs->combined.addDesignFromIterator(block(b), -1);
    UIF::TUIFRef<UICEby::CUICEbyCombinedDesign> model(new UICEby::CUICEbyCombinedDesign());
    if (!model->resolveRelations())
        return 1;
    UEPI::CRect r;
    model->getDesignRect(r, nullptr);
    UICEby::CHoopViewTransform transform;
    transform.fitRect(r.left, r.top, r.right, r.bottom, 0, 20, 319, 219, true);
    const int stitches = model->getStitchCount(nullptr);

    // The picture of the first draw, to see that a faster drawing draws the same pixels.
    view.beginDraw();
    model->draw(&view, transform, true, false, true);
    view.endDraw();
    uint32_t picture = 2166136261u;
    for (uint16_t pixel : window->shown())
        picture = (picture ^ pixel) * 16777619u;

    std::vector<double> repaint, first, kept, walk;
    uint32_t sink = 0;
    auto draw = [&] {
        view.beginDraw();
        model->draw(&view, transform, true, false, true);
        view.endDraw();
        sink += window->shown()[static_cast<size_t>(sink * 7) % window->shown().size()];
    };
    for (int round = 0; round < Rounds; ++round)
    {
        repaint.push_back(usEach(Repaints, [&] {
            for (int i = 0; i < Repaints; ++i)
            {
                thing.beginDraw();
                thing.drawRectangle(thing.mReal,
                                    PegColor(0, static_cast<uint16_t>(i), PegColor::Fill), 0);
                thing.endDraw();
                sink += window->shown()[static_cast<size_t>(i * 7) % window->shown().size()];
            }
        }));

        double firstUs = 0;
        for (int i = 0; i < FirstDraws; ++i)
        {
            model->dropCachedDrawings();
            firstUs += usEach(FirstDraws, draw);
        }
        first.push_back(firstUs);

        // The part of a first draw no drawing can save: every node fetched through the design
        // interface.
        walk.push_back(usEach(FirstDraws, [&] {
            for (int i = 0; i < FirstDraws; ++i)
            {
                UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes =
                    designs->combined.createStitchIterator();
                while (UEPI::IStitchCoord* node = nodes->next())
                {
                    float x = 0.0f, y = 0.0f;
                    node->getPosition(x, y);
                    sink += static_cast<uint32_t>(x) + node->isStitch();
                }
            }
        }));

        kept.push_back(usEach(KeptDraws, [&] {
            for (int i = 0; i < KeptDraws; ++i)
                draw();
        }));
    }
    model->dropCachedDrawings();
    model = nullptr;
    UEPI::IUepMGR::deleteInstance();
    PegThing::setScreen(nullptr);

    const double repaintUs = median(repaint), firstUs = median(first), keptUs = median(kept),
                 walkUs = median(walk);
    std::printf("designs in a 320 x 200 hoop view (%d nodes in %d blocks) against a full repaint, "
                "median of %d rounds (checksum %u):\n",
                stitches, Blocks, Rounds, sink & 1);
    std::printf("  picture of the first draw (FNV-1a)      : %08x\n", picture);
    std::printf("  full 320 x 240 repaint                  : %10.2f us\n", repaintUs);
    std::printf("  first shaded draw, kept as a drawing    : %10.2f us\n", firstUs);
    std::printf("  redraw from the kept drawing            : %10.2f us\n", keptUs);
    std::printf("  walk of the nodes alone (for scale)     : %10.2f us = %.0f repaints\n", walkUs,
                walkUs / repaintUs);
    std::printf("  ratio first draw / repaint              : %10.2f (goal: at most 60) %s\n",
                firstUs / repaintUs, benchmode::verdict(firstUs / repaintUs <= 60.0));
    std::printf("  ratio kept redraw / repaint             : %10.2f (goal: at most 2) %s\n",
                keptUs / repaintUs, benchmode::verdict(keptUs / repaintUs <= 2.0));
    return 0;
}
