#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"

#include <vector>

namespace UIF
{

namespace
{
struct SRegistry
{
    CUIFLoadableBitmapProvider* first = nullptr;
    CUIFLoadableBitmapProvider* last = nullptr;
    size_t count = 0;
};

SRegistry& registry()
{
    static SRegistry providers;
    return providers;
}
} // namespace

CUIFLoadableBitmapProvider::CUIFLoadableBitmapProvider(const char* name,
                                                       IUIFBitmapProvider* fallback)
    : m_fallback(fallback), m_name(name ? name : "")
{
    SRegistry& r = registry();
    m_previous = r.last;
    (m_previous ? m_previous->m_next : r.first) = this;
    r.last = this;
    ++r.count;
}

CUIFLoadableBitmapProvider::~CUIFLoadableBitmapProvider()
{
    SRegistry& r = registry();
    (m_previous ? m_previous->m_next : r.first) = m_next;
    (m_next ? m_next->m_previous : r.last) = m_previous;
    --r.count;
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
    std::vector<CUIFLoadableBitmapProvider*> providers;
    providers.reserve(registry().count);
    for (CUIFLoadableBitmapProvider* p = registry().first; p; p = p->m_next)
        providers.push_back(p);
    for (CUIFLoadableBitmapProvider* provider : providers)
        provider->unload();
}

size_t CUIFLoadableBitmapProvider::getRegisteredCount()
{
    return registry().count;
}

} // namespace UIF
