#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"

#include <algorithm>
#include <vector>

namespace UIF
{

namespace
{
std::vector<CUIFLoadableBitmapProvider*>& registry()
{
    static std::vector<CUIFLoadableBitmapProvider*> providers;
    return providers;
}
} // namespace

CUIFLoadableBitmapProvider::CUIFLoadableBitmapProvider(const char* name,
                                                       IUIFBitmapProvider* fallback)
    : m_fallback(fallback), m_name(name ? name : "")
{
    registry().push_back(this);
}

CUIFLoadableBitmapProvider::~CUIFLoadableBitmapProvider()
{
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

PegBitmap* CUIFLoadableBitmapProvider::getBitmap()
{
    if (PegBitmap* bitmap = CUIFStreamedBitmapProvider::getBitmap())
        return bitmap;
    if (IUIFBitmapStreamFactory* factory = getBitmapStreamFactory())
    {
        if (loadFromReader(factory->openStream(m_name.c_str())))
            return CUIFStreamedBitmapProvider::getBitmap();
        int32_t length = 0;
        const uint8_t* bytes = factory->getMissingBitmapStream(m_name.c_str(), length);
        if (bytes && loadFromStream(bytes, length))
            return CUIFStreamedBitmapProvider::getBitmap();
    }
    return m_fallback ? m_fallback->getBitmap() : nullptr;
}

void CUIFLoadableBitmapProvider::unloadAll()
{
    // A copy: unloading may not change the registry, but a callback it triggers might.
    const std::vector<CUIFLoadableBitmapProvider*> providers = registry();
    for (CUIFLoadableBitmapProvider* provider : providers)
        provider->unload();
}

size_t CUIFLoadableBitmapProvider::getRegisteredCount()
{
    return registry().size();
}

} // namespace UIF
