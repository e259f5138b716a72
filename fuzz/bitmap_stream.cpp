// Fuzz target: the bitmap providers' decoding. The first byte chooses the road: even bytes give
// the rest to loadFromStream as a tagged stream (any of "png", "gif", "bmp", "peg"), odd bytes
// give it to loadFromReader as a GIF file, read in refills of up to 2048 bytes. Whatever
// decodes is drawn into a small screen; nothing may crash, hang or read out of bounds.
#include "platform/peg/L16Screen.h"
#include "platform/peg/PegThing.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

struct Reader : UIF::CUIFStreamedBitmapProvider::IStreamReader
{
    Reader(const uint8_t* b, size_t n) : bytes(b, b + n) {}
    int getSize() override { return static_cast<int>(bytes.size()); }
    std::string getType() override { return "gif"; }
    int read(uint8_t* buffer, int count) override
    {
        const size_t n = std::min(static_cast<size_t>(count), bytes.size() - at);
        // An empty input has no storage to copy from.
        if (n > 0)
            std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return static_cast<int>(n);
    }
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    static const bool services = [] {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        return true;
    }();
    (void)services;
    auto* provider = new UIF::CUIFStreamedBitmapProvider;
    provider->addRef();
    if (bytes[0] % 2 == 0)
        provider->loadFromStream(bytes + 1, static_cast<int32_t>(size - 1));
    else
        provider->loadFromReader(new Reader(bytes + 1, size - 1));

    L16Screen screen(PegRect(0, 0, 31, 31));
    PegThing::setScreen(&screen);
    {
        PegThing thing(PegRect(0, 0, 31, 31));
        thing.setStatusFlags(PegStatus::Visible);
        thing.beginDraw();
        provider->draw(&thing, UIF::CUIFPlacement(), bytes[0] >> 1 & 3, thing.mClient, nullptr);
        thing.endDraw();
    }
    PegThing::setScreen(nullptr);
    provider->release();
    return 0;
}
