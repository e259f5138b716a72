// The sewing window's help text: each page of the sewing help ("sewing.htm" and the four pages of
// the screen's areas) opened on an HTML panel of the help page's size, parsed, laid out to its
// width and drawn, as a link does, beside a full repaint of the machine's screen (the fill of the
// 320 x 241 drawing frame with its copy into the display frame and the headless host window,
// bench/screen_repaint.cpp), in one run. Rounds alternate between the two and each side reports
// its median. The pages are read from data/ui_language/english (T52_SOURCE_DIR, else the folder
// above the current one) by a stand-in of the bitmap stream factory that hands out their text and
// no pictures. Goal: a page opened and drawn within 20 repaints.
#include "platform/oxf/OXF.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/win/WinHostWindow.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int Repaints = 500;
constexpr int Opens = 50;
constexpr int Rounds = 9;
const char* const Pages[] = {"sewing.htm", "sewing_selection.htm", "sewing_functions.htm",
                             "sewing_stitchview.htm", "sewing_pages.htm"};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The pages' texts by name; no pictures.
class CPageFactory : public UIF::IUIFBitmapStreamFactory
{
public:
    UIF::CUIFValueModel* createLanguageModel() override { return nullptr; }
    UIF::IUIFTextProvider* getPageText(const char* page) override
    {
        const auto found = pages.find(page);
        return found == pages.end() ? nullptr
                                    : new UIF::CUIFSimpleTextProvider(found->second.c_str(), true);
    }
    const uint8_t* getMissingBitmapStream(const char*, int32_t& length) override
    {
        length = 0;
        return nullptr;
    }
    IStreamReader* openStream(const char*) override { return nullptr; }
    bool exists(const char*) override { return false; }
    void setLanguage(const char*) override {}

    std::map<std::string, std::string> pages;
};

} // namespace

int main()
{
    const char* source = std::getenv("T52_SOURCE_DIR");
    const std::string folder =
        std::string(source != nullptr ? source : "..") + "/data/ui_language/english/";
    CPageFactory factory;
    size_t bytes = 0;
    for (const char* page : Pages)
    {
        std::ifstream in(folder + page, std::ios::binary);
        factory.pages[page] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (factory.pages[page].empty())
        {
            std::fprintf(stderr, "no page %s%s\n", folder.c_str(), page);
            return 1;
        }
        bytes += factory.pages[page].size();
    }

    OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual);
    auto window = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Headless);
    const PegRect rect(0, 0, 319, 240);
    UUIWin32::CPegWinScreen16Bit screen(rect, window.get());
    UIF::setScreen(&screen);
    PegMessageQueue queue;
    UIF::setMessageQueue(&queue);
    PegPresentationManager presentation(rect);
    UIF::setPresentationManager(&presentation);
    UIF::setBitmapStreamFactory(&factory);
    PegThing thing(rect);

    // The help page's text area and its panel.
    auto* area = new UIF::CUIFPanel(0, 0, 320, 192);
    auto* panel = new UIF::CUIFHTMLPanel(0, 0, 320, 192);
    area->add(panel, true);
    presentation.add(area, false);

    std::vector<double> repaint, opened;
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
        for (int i = 0; i < Opens; ++i)
        {
            panel->openPage(Pages[i % std::size(Pages)], true);
            screen.invalidate(screen.rect());
            presentation.draw();
            sink += static_cast<uint32_t>(panel->getHeight());
        }
        opened.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                         Opens);
    }
    presentation.remove(area);
    delete area;
    UIF::setBitmapStreamFactory(nullptr);
    UIF::setPresentationManager(nullptr);
    UIF::setMessageQueue(nullptr);
    UIF::setScreen(nullptr);

    const double repaintUs = median(repaint), openedUs = median(opened);
    std::printf("sewing help pages against a full repaint, median of %d rounds (checksum %u):\n",
                Rounds, sink & 1);
    std::printf("  full 320 x 240 repaint                   : %8.2f us\n", repaintUs);
    std::printf("  page opened, laid out and drawn (%zu pages, %zu bytes): %8.2f us\n",
                std::size(Pages), bytes, openedUs);
    std::printf("  ratio open and draw / repaint            : %8.2f (goal: at most 20)\n",
                openedUs / repaintUs);
    return 0;
}
