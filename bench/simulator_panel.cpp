// A full repaint of the simulator window's machine panel (930 x 575: the drawn machine, its hot
// spots, LEDs, buttons, fabric and help windows, into the 930 x 576 drawing frame and the
// headless host window) beside a memcpy of that frame, in one run. Rounds alternate between the
// two and each side reports its median. Goal: the repaint under 16 ms in the release build.
#include "bench/BenchMode.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/win/WinHostWindow.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"
#include "ui_simulator/UICSimKR7/CUIWinSimulation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
const int Repaints = benchmode::count(100, 2);
const int Rounds = benchmode::count(9);
constexpr int Width = UICSimKR7::CUIWinSimulation::kWidth;
constexpr int Height = UICSimKR7::CUIWinSimulation::kHeight;

using benchmode::median;

// The benchmark's own thread counts as the framework thread the panel's models bind to.
class CBenchDirectory : public MSGI::IThreadDirectory
{
public:
    explicit CBenchDirectory(OMThread* benchThread) : m_benchThread(benchThread) {}
    OMThread* findThread(uint32_t id) override
    {
        OMThread* own = OMThread::getCurrentThread();
        return own != nullptr ? own : (id == OMThread::getCurrentOsId() ? m_benchThread : nullptr);
    }
    uint32_t getThreadPriority(uint32_t id) override
    {
        OMThread* thread = findThread(id);
        return thread != nullptr ? static_cast<uint32_t>(thread->getPriority()) : 0;
    }

private:
    OMThread* m_benchThread;
};

} // namespace

int main()
{
    benchmode::pinProcess(1);
    OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    OXF::init(0, nullptr, 10, 100);
    auto benchThread = std::make_unique<OMThread>("Bench", 0);
    CBenchDirectory directory(benchThread.get());
    MSGI::IThreadDirectory::setInstance(&directory);
    MSGI::startMessaging();

    auto window =
        WinHostWindow::open("bench", 0, 0, Width, Height, WinHostWindow::Backend::Headless);
    const PegRect rect(0, 0, Width - 1, Height);
    UUIWin32::CPegWinScreen16Bit screen(rect, window.get());
    UIF::setScreen(&screen);
    auto presentation = std::make_unique<PegPresentationManager>(rect);
    UIF::setPresentationManager(presentation.get());
    // Without a simulation: the fabric window shows its card frame only.
    auto panelWindow = std::make_unique<UICSimKR7::CUIWinSimulation>(nullptr);
    panelWindow->onWindowCreated();

    std::vector<uint16_t> from(static_cast<size_t>(Width) * (Height + 1), 0x1234), to(from.size());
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
        raw.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                      Repaints);

        start = Clock::now();
        for (int i = 0; i < Repaints; ++i)
        {
            screen.invalidate(screen.rect());
            presentation->draw();
            sink += window->shown()[static_cast<size_t>(i * 7) % window->shown().size()];
        }
        repaint.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                          Repaints);
    }
    const double panel = median(repaint), copy = median(raw);
    std::printf("simulator panel repaint: %.3f ms, memcpy of the %d x %d frame: %.3f ms (%u)\n",
                panel, Width, Height + 1, copy, sink & 1u);
    std::printf("goal: repaint under 16 ms: %s\n", panel < 16.0 ? "met" : "NOT MET");

    UIF::flushPendingRedraw();
    presentation.reset();
    panelWindow.reset();
    UIF::setPresentationManager(nullptr);
    UIF::setScreen(nullptr);
    std::fflush(stdout);
    benchThread.reset();
    OXF::end();
    return 0;
}
