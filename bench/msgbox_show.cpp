// Showing and closing a text-entry message box beside a full repaint of the machine's screen, in
// one run: the box's window built whole (the frame and all eleven cards, the keyboard's 158 keys
// among them), laid on the presentation manager, the whole screen drawn with the keyboard shown,
// then taken off and deleted with its box; the repaint is the fill of the 320 x 241 drawing frame
// with its copy into the display frame and the headless host window (bench/screen_repaint.cpp).
// Rounds alternate between the two; each side reports its median, the ratio is the median of the
// rounds' own ratios. The fonts are the GUI kit's
// built-in ones and the pictures are not loaded (no data folder), so the box's figure is its
// widgets and their drawing. Goal: a box within 8 repaints.
#include "bench/BenchMode.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/win/WinHostWindow.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_app/UICKR7/CUIWinMsgBox.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
const int Repaints = benchmode::count(200, 5);
const int Boxes = benchmode::count(20, 2);
const int Rounds = benchmode::count(31);

// The benchmark's own thread counts as the window thread: the box's receivers belong to it.
class CBenchDirectory : public MSGI::IThreadDirectory
{
public:
    explicit CBenchDirectory(OMThread* thread) : m_thread(thread) {}
    OMThread* findThread(uint32_t id) override
    {
        OMThread* own = OMThread::getCurrentThread();
        return own != nullptr ? own : (id == OMThread::getCurrentOsId() ? m_thread : nullptr);
    }
    uint32_t getThreadPriority(uint32_t) override { return 0; }

private:
    OMThread* m_thread;
};

} // namespace

int main()
{
    benchmode::pinProcess(1);
    OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual);
    auto thread = std::make_unique<OMThread>("WinThread", 0);
    CBenchDirectory directory(thread.get());
    MSGI::IThreadDirectory::setInstance(&directory);

    auto window = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Headless);
    const PegRect rect(0, 0, 319, 240);
    UUIWin32::CPegWinScreen16Bit screen(rect, window.get());
    UIF::setScreen(&screen);
    PegMessageQueue queue;
    UIF::setMessageQueue(&queue);
    PegPresentationManager presentation(rect);
    UIF::setPresentationManager(&presentation);
    PegThing thing(rect);

    std::vector<double> repaint, box;
    uint32_t sink = 0;
    for (int round = 0; round < Rounds; ++round)
    {
        auto start = Clock::now();
        for (int i = 0; i < Repaints; ++i)
        {
            thing.beginDraw();
            thing.drawRectangle(thing.mReal, PegColor(0, static_cast<uint16_t>(i), PegColor::Fill),
                                0);
            thing.endDraw();
            sink += window->shown()[static_cast<size_t>(i * 7) % window->shown().size()];
        }
        repaint.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                          Repaints);

        start = Clock::now();
        for (int i = 0; i < Boxes; ++i)
        {
            UICKR7::CUIWinMsgBox msgBox(5, "Name", PARI::CParameterHandle());
            UIF::CUIFWidget* root = msgBox.createLayout();
            presentation.add(root, false);
            screen.invalidate(screen.rect());
            presentation.draw();
            presentation.remove(root, false);
            delete root;
            sink += window->shown()[static_cast<size_t>(i * 7) % window->shown().size()];
        }
        box.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      Boxes);
        for (PegMessage dropped; queue.size() > 0;)
            (void)queue.pop(dropped);
    }
    UIF::setPresentationManager(nullptr);
    UIF::setMessageQueue(nullptr);
    UIF::setScreen(nullptr);
    MSGI::IThreadDirectory::setInstance(nullptr);

    const double repaintUs = benchmode::median(repaint), boxUs = benchmode::median(box);
    const double ratio = benchmode::medianRatio(box, repaint);
    std::printf("message box of type 5 against a full repaint, median of %d rounds "
                "(checksum %u):\n",
                Rounds, sink & 1);
    std::printf("  full 320 x 240 repaint                   : %8.2f us\n", repaintUs);
    std::printf("  box built, drawn, closed (11 cards)      : %8.2f us\n", boxUs);
    std::printf("  ratio box / repaint (rounds' median)     : %8.2f (goal: at most 8) %s\n", ratio,
                benchmode::verdict(ratio <= 8.0));
    return 0;
}
