// The provider of one named bitmap: it decodes the stream the registered factory opens for its
// name at the first getBitmap (again after unload), else the factory's missing-bitmap picture,
// else its fallback provider's bitmap. Every live loadable provider sits in one process-wide
// registry, so that unloadAll makes them all decode again (a changed language shows its own
// pictures).
//
// A still picture of a stream the factory calls lasting (a member of an archive it holds open)
// is kept decoded after its first decode, so that the next provider of that name, as a window
// built again makes it, copies it instead of finding and decoding its file. The kept pictures go
// when the language changes (unloadAll), when another factory is registered, and all at once
// when they would take more than KeptBytes. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"

#include <string>

namespace UIF
{

class CUIFLoadableBitmapProvider : public CUIFStreamedBitmapProvider
{
public:
    // Takes one reference to the fallback (may be null).
    CUIFLoadableBitmapProvider(const char* name, IUIFBitmapProvider* fallback);
    ~CUIFLoadableBitmapProvider() override;

    PegBitmap* getBitmap() override;
    const std::string& getName() const { return m_name; }

    static constexpr size_t KeptBytes = 8u << 20;

    static void unloadAll();
    static size_t getRegisteredCount();
    // Forgets the decoded pictures kept for the next providers of their names.
    static void forgetDecoded();
    static size_t getDecodedCount();

private:
    TUIFRef<IUIFBitmapProvider> m_fallback;
    std::string m_name;
    // The registry is a list through the live providers, oldest first: a window's close takes
    // hundreds of them off without searching.
    CUIFLoadableBitmapProvider* m_previous = nullptr;
    CUIFLoadableBitmapProvider* m_next = nullptr;
};

} // namespace UIF
