// A window of the machine built and drawn for the first time as its user gets it, beside a full
// repaint of the machine's screen (a fill of the user interface's 320 x 240 area of the
// simulator window's frame with its copy into the headless host window), in one run.
//
// The machine is booted in this process on a copy of the build's data folder (the virtual clock,
// the headless host window) and taken to Sewing. On the window thread the sewing window is closed
// and the window under test is built into the screen's root over its own logic half, as its
// sub-application builds it on an entry: its models, actions and parameter adapters bound to the
// machine's, its pictures found and decoded from the data folder's "ui_graphics.zip" at the first
// draw (the pictures the machine keeps decoded are forgotten before each such build). Then the
// user interface's whole area is drawn and the window closed, its tree deleted by the GUI kit as
// the window thread's loop runs. The same window is then built and drawn again with the pictures
// its last build decoded still kept, as the machine builds it again when the user comes back.
// Rounds alternate between the repaints and the windows; each side reports its median, each ratio
// is the median of the rounds' own ratios.
// Goals: build and first draw within 100 repaints, and so the window built again.
#pragma once

#include "bench/BenchMode.h"
#include "bench/BootedMachine.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/ClosureRunner.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"
#include "ui_utilities/UICI/IUICMGR.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace windowbuildbench
{

// What the benchmark does with the window under test; window thread.
struct SWindow
{
    std::function<void(PegThing*)> build;
    std::function<void()> close;
    std::function<UIF::CUIFPanel*()> root;
};

// The window under test, found in the booted machine's main application; window thread.
using FindWindow = std::function<SWindow(UICKR7::CUIMainApp&)>;

inline UICKR7::CUIMainApp* mainApp()
{
    auto* manager = dynamic_cast<UICKR7::CUICKR7MGR*>(UICI::IUICMGR::getInstance());
    return manager != nullptr ? dynamic_cast<UICKR7::CUIMainApp*>(manager->getMainApp()) : nullptr;
}

// Builds, draws and closes the window in the booted machine; returns the process's exit code.
inline int run(const char* name, const FindWindow& find)
{
    using Clock = std::chrono::steady_clock;
    const int Repaints = benchmode::count(500, 5);
    const int Rounds = benchmode::count(15, 2);
    const int WindowsPerRound = benchmode::count(4, 1);

    benchmode::pinProcess(1);
    bootedmachine::CDataCopy copy;
    if (!copy.ok())
    {
        std::fprintf(stderr, "no temporary copy of the data folder\n");
        return 1;
    }
    const auto ownFolder = std::filesystem::current_path();
    if (!bootedmachine::boot(copy))
    {
        std::fprintf(stderr, "the machine did not boot\n");
        return 1;
    }
    OMThread* winThread = THMI::IWinThread::getInstance()->getThread();
    auto runner = std::make_unique<MSGITest::CClosureRunner>(winThread);
    runner->startBehavior();
    auto onWin = [&](const std::function<void()>& fn) {
        if (!runner->run(fn))
            std::fprintf(stderr, "the window thread refused a closure\n");
        OXF::waitAllIdle();
    };
    UICKR7::CUIMainApp* app = mainApp();
    bool sewing = false;
    for (int tick = 0; tick < 2000 && !sewing && app != nullptr; ++tick)
    {
        OXF::stepTicks(1);
        onWin([&] { sewing = app->getCurrentSubApp() == app->getSewing(); });
    }
    int code = 0;
    if (!sewing)
    {
        std::fprintf(stderr, "the machine did not reach Sewing\n");
        code = 1;
    }

    std::vector<double> repaint, shown, again, closed;
    size_t rows = 0;
    uint32_t sink = 0;
    SWindow window;
    if (code == 0)
    {
        onWin([&] {
            window = find(*app);
            app->getSewing()->getWindow()->close();
        });
        OXF::stepTicks(1);
    }
    for (int round = 0; code == 0 && round <= Rounds; ++round)
    {
        double repaintUs = 0, shownUs = 0, againUs = 0, closedUs = 0;
        onWin([&] {
            PegScreen* screen = UIF::getScreen();
            PegThing thing(UICUtil::getWindowRoot()->mReal);
            auto start = Clock::now();
            for (int i = 0; i < Repaints; ++i)
            {
                thing.beginDraw();
                thing.drawRectangle(thing.mReal,
                                    PegColor(0, static_cast<uint16_t>(i), PegColor::Fill), 0);
                thing.endDraw();
                sink += screen->getPixel(thing.mReal.left + i % 320, thing.mReal.top + i % 240);
            }
            repaintUs =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count() / Repaints;
        });
        // Even builds find and decode their pictures, odd ones take those the even one kept.
        for (int i = 0; i < 2 * WindowsPerRound; ++i)
        {
            const bool first = i % 2 == 0;
            onWin([&] {
                PegScreen* screen = UIF::getScreen();
                PegThing* root = UICUtil::getWindowRoot();
                if (first)
                    UIF::CUIFLoadableBitmapProvider::forgetDecoded();
                const auto start = Clock::now();
                window.build(root);
                screen->invalidate(root->mReal);
                UIF::getPresentationManager()->draw();
                const auto drawn = Clock::now();
                rows = UICKR7::CWindowDump::widgets(window.root()).size();
                sink += screen->getPixel(root->mReal.left + 160, root->mReal.top + 120);
                const auto closing = Clock::now();
                window.close();
                closedUs +=
                    std::chrono::duration<double, std::micro>(Clock::now() - closing).count();
                (first ? shownUs : againUs) +=
                    std::chrono::duration<double, std::micro>(drawn - start).count();
            });
            // The kit deletes the closed tree as the window thread's loop runs.
            OXF::stepTicks(1);
        }
        // The first round warms the caches of the process.
        if (round == 0)
            continue;
        repaint.push_back(repaintUs);
        shown.push_back(shownUs / WindowsPerRound);
        again.push_back(againUs / WindowsPerRound);
        closed.push_back(closedUs / (2 * WindowsPerRound));
    }
    if (code == 0)
        onWin([&] { app->getSewing()->getWindow()->build(UICUtil::getWindowRoot()); });
    OXF::waitAllIdle();
    runner.reset();
    bootedmachine::terminate();
    std::error_code ignored;
    std::filesystem::current_path(ownFolder, ignored);
    if (code != 0 || shown.empty())
        return 1;

    using benchmode::median;
    const double repaintUs = median(repaint), shownUs = median(shown), againUs = median(again),
                 closedUs = median(closed);
    const double firstRatio = benchmode::medianRatio(shown, repaint);
    const double againRatio = benchmode::medianRatio(again, repaint);
    std::printf("%s window of the booted machine against a full repaint, median of %d rounds "
                "(checksum %u):\n",
                name, Rounds, sink & 1);
    std::printf("  full 320 x 240 repaint                   : %8.2f us\n", repaintUs);
    std::printf("  window built and first drawn (%3zu rows)  : %8.2f us\n", rows, shownUs);
    std::printf("  window built again, pictures kept        : %8.2f us\n", againUs);
    std::printf("  window closed                            : %8.2f us\n", closedUs);
    std::printf("  ratio build and draw / repaint           : %8.2f (goal: at most 100) %s\n",
                firstRatio, benchmode::verdict(firstRatio <= 100.0));
    std::printf("  ratio built again / repaint              : %8.2f (goal: at most 100) %s\n",
                againRatio, benchmode::verdict(againRatio <= 100.0));
    return 0;
}

} // namespace windowbuildbench
