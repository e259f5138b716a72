// A full repaint of the machine's 320 x 240 screen (a fill of the whole 320 x 241 drawing frame,
// its copy into the display frame and into the headless host window) beside a memcpy of the
// same frame, in one run. Rounds alternate between the two and each side reports its median.
// Goal: the repaint within 4 times the memcpy.
#include "bench/BenchMode.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

#include "platform/peg/PegThing.h"
#include "platform/win/WinHostWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
const int Repaints = benchmode::count(2000, 20);
const int Rounds = benchmode::count(9);

using benchmode::median;

} // namespace

int main()
{
    benchmode::pinProcess(1);
    auto window = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Headless);
    UUIWin32::CPegWinScreen16Bit screen(PegRect(0, 0, 319, 240), window.get());
    PegThing::setScreen(&screen);
    PegThing thing(PegRect(0, 0, 319, 240));

    std::vector<uint16_t> from(320 * 241, 0x1234), to(320 * 241);
    std::vector<double> raw, repaint;
    uint32_t sink = 0;
    for (int round = 0; round < Rounds; ++round)
    {
        auto start = Clock::now();
        for (int i = 0; i < Repaints; ++i)
        {
            from[static_cast<size_t>(i) % from.size()] = static_cast<uint16_t>(i);
            std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
            sink += to[static_cast<size_t>(i * 7) % to.size()];
        }
        raw.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      Repaints);

        start = Clock::now();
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
    }
    PegThing::setScreen(nullptr);

    const double rawUs = median(raw), repaintUs = median(repaint);
    std::printf("full 320 x 240 repaint, median of %d rounds of %d (checksum %u):\n", Rounds,
                Repaints, sink & 1);
    std::printf("  memcpy of the 320 x 241 frame           : %8.2f us\n", rawUs);
    std::printf("  fill + display frame + headless window  : %8.2f us\n", repaintUs);
    std::printf("  ratio repaint / memcpy                  : %8.2f (goal: at most 4) %s\n",
                repaintUs / rawUs, benchmode::verdict(repaintUs / rawUs <= 4.0));
    return 0;
}
