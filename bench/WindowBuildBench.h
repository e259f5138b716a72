// A generated window's tree built from its table, drawn whole for the first time and closed
// (destroyed through the kit's queue and deleted by the presentation manager), beside a full
// repaint of the machine's screen (the fill of the 320 x 241 drawing frame with its copy into the
// display frame and the headless host window, bench/screen_repaint.cpp), in one run. Rounds
// alternate between the two and each side reports its median.
//
// What the window's logic half hands out (its models and actions, the parameters' adapters) is
// left out, every widget on its own model, so the tree is built without a sub-application and
// its threads; the fonts are the kit's built-in ones and the pictures are not loaded (no data
// folder). Goal: build and first draw within 100 repaints.
#pragma once

#include "bench/BenchMode.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/win/WinHostWindow.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace windowbuildbench
{

// Builds, draws and closes the window's table; returns the process's exit code.
inline int run(const char* window, UICKR7::CWindowLayout layout)
{
    using Clock = std::chrono::steady_clock;
    const int Repaints = benchmode::count(500, 5);
    const int Windows = benchmode::count(20, 2);
    const int Rounds = benchmode::count(9);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    class CAdapter : public UICI::IUIWinAdapter
    {
    public:
        void close() override {}
    };

    for (UICKR7::SWidget& row : layout.widgets)
    {
        if (row.model.kind != UICKR7::SModel::eOwn)
            row.bind(UICKR7::SModel::own());
        row.enable = nullptr;
        std::erase_if(row.actions, [](const UICKR7::SAction& action) {
            return action.kind == UICKR7::SAction::eLogic;
        });
    }

    OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual);

    auto host = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Headless);
    const PegRect rect(0, 0, 319, 240);
    UUIWin32::CPegWinScreen16Bit screen(rect, host.get());
    UIF::setScreen(&screen);
    PegMessageQueue queue;
    UIF::setMessageQueue(&queue);
    PegPresentationManager presentation(rect);
    UIF::setPresentationManager(&presentation);
    PegThing thing(rect);
    CAdapter adapter;

    std::vector<double> repaint, shown, closed;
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
            sink += host->shown()[static_cast<size_t>(i * 7) % host->shown().size()];
        }
        repaint.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                          Repaints);

        double shownUs = 0, closedUs = 0;
        for (int i = 0; i < Windows; ++i)
        {
            start = Clock::now();
            UIF::CUIFWidget* root = UICKR7::CWindowBuilder::build(layout, adapter);
            presentation.add(root, false);
            screen.invalidate(screen.rect());
            presentation.draw();
            const auto drawn = Clock::now();
            root->destroy(root);
            for (PegMessage message; queue.pop(message);)
                presentation.dispatch(message);
            closedUs += std::chrono::duration<double, std::micro>(Clock::now() - drawn).count();
            shownUs += std::chrono::duration<double, std::micro>(drawn - start).count();
            sink += host->shown()[static_cast<size_t>(i * 7) % host->shown().size()];
        }
        shown.push_back(shownUs / Windows);
        closed.push_back(closedUs / Windows);
    }
    UIF::setPresentationManager(nullptr);
    UIF::setMessageQueue(nullptr);
    UIF::setScreen(nullptr);

    const double repaintUs = median(repaint), shownUs = median(shown), closedUs = median(closed);
    std::printf("%s window against a full repaint, median of %d rounds (checksum %u):\n", window,
                Rounds, sink & 1);
    std::printf("  full 320 x 240 repaint                   : %8.2f us\n", repaintUs);
    std::printf("  window built and first drawn (%3zu rows)  : %8.2f us\n", layout.widgets.size(),
                shownUs);
    std::printf("  window closed and deleted                : %8.2f us\n", closedUs);
    std::printf("  ratio build and draw / repaint           : %8.2f (goal: at most 100) %s\n",
                shownUs / repaintUs, benchmode::verdict(shownUs / repaintUs <= 100.0));
    return 0;
}

} // namespace windowbuildbench
