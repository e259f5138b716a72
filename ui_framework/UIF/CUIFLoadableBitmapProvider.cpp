#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"

#include <memory>
#include <string>
#include <unordered_map>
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

struct SKept
{
    std::unordered_map<std::string, std::unique_ptr<PegOwnedBitmap>> pictures;
    size_t bytes = 0;
};

// Never destroyed: a factory unregistered while the process ends still forgets them.
SKept& kept()
{
    static SKept* pictures = new SKept;
    return *pictures;
}

size_t keptSize(const PegOwnedBitmap& picture)
{
    return picture.pixelStore.size() + picture.paletteStore.size();
}

void keep(const std::string& name, std::unique_ptr<PegOwnedBitmap> picture)
{
    SKept& k = kept();
    const size_t size = keptSize(*picture);
    if (size > CUIFLoadableBitmapProvider::KeptBytes)
        return;
    if (k.bytes + size > CUIFLoadableBitmapProvider::KeptBytes)
        CUIFLoadableBitmapProvider::forgetDecoded();
    auto [at, added] = k.pictures.try_emplace(name);
    if (!added)
        k.bytes -= keptSize(*at->second);
    at->second = std::move(picture);
    k.bytes += size;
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
        const auto known = kept().pictures.find(m_name);
        if (known != kept().pictures.end())
        {
            loadStill(*known->second);
            return CUIFStreamedBitmapProvider::getBitmap();
        }
        IStreamReader* reader = factory->openStream(m_name.c_str());
        std::unique_ptr<PegOwnedBitmap> decoded;
        const bool lasting = reader != nullptr && reader->isLasting();
        if (loadFromReader(reader, lasting ? &decoded : nullptr))
        {
            if (decoded)
                keep(m_name, std::move(decoded));
            return CUIFStreamedBitmapProvider::getBitmap();
        }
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
    forgetDecoded();
    for (CUIFLoadableBitmapProvider* provider : providers)
        provider->unload();
}

void CUIFLoadableBitmapProvider::forgetDecoded()
{
    kept().pictures.clear();
    kept().bytes = 0;
}

size_t CUIFLoadableBitmapProvider::getDecodedCount()
{
    return kept().pictures.size();
}

size_t CUIFLoadableBitmapProvider::getRegisteredCount()
{
    return registry().count;
}

} // namespace UIF
