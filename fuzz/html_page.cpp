// Fuzz target: the help pages. The input is a page text; it is parsed as the HTML panel parses
// it, laid out at three widths, resolved and drawn into a small screen, with placeholders asked
// of a factory that knows no parameters. Nothing may crash, hang or read out of bounds, however
// deep or broken the page.
#include "platform/peg/L16Screen.h"
#include "platform/peg/PegThing.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > 1 << 16)
        return 0;
    static const bool services = [] {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        return true;
    }();
    (void)services;
    // The page text is a C string, as the factory's text provider hands it over.
    const std::string page(reinterpret_cast<const char*>(bytes), size);
    int length =
        static_cast<int>(page.find('\0') == std::string::npos ? page.size() : page.find('\0'));

    L16Screen screen(PegRect(0, 0, 63, 47));
    PegThing::setScreen(&screen);
    for (int width : {1, 64, 320})
    {
        int consumed = length;
        std::unique_ptr<UIF::CUIFHTMLItem> root(
            UIF::CUIFHTMLPanel::createItem(page.c_str(), consumed));
        if (!root)
            break;
        PegPoint next;
        root->layout(next, PegPoint{0, 0}, width);
        root->resolve();
        PegThing thing(PegRect(0, 0, 63, 47));
        thing.setStatusFlags(PegStatus::Visible);
        thing.beginDraw();
        root->draw(PegPoint{0, 0}, &thing);
        thing.endDraw();
        root->findItemAt(PegPoint{10, 10});
    }
    PegThing::setScreen(nullptr);
    return 0;
}
