// The bitmap factories of the setup window: one function without arguments per picture the
// window names, in the order the window's looks were generated in, and one more for no picture.
// Each call makes a new loadable provider of its name without a fallback, keyed white but for
// "TRASHCAN_OPENED", "TRASHCAN_CAP" and "QUESTIONMARK", keyed red; the picture itself is loaded
// by name on its first drawing, so a page that is never shown never decodes its pictures.
//
// The table is plain data; the factories run on the window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <array>
#include <cstddef>

namespace UIF
{
class IUIFBitmapProvider;
}

namespace UICKR7
{

class CUIWinSetupBitmaps
{
public:
    using Factory = UIF::IUIFBitmapProvider* (*)();

    // Factory 0 gives no picture; factories 1 to 92 give the pictures of the table.
    static constexpr size_t NamedCount = 92;
    static constexpr size_t FactoryCount = NamedCount + 1;

    // The pictures in factory order (factory i makes entry i - 1), each with its colour.
    static const std::array<SBitmapName, NamedCount>& getTable();
    // Null past the last factory.
    static Factory getFactory(size_t index);
    // The factory of the name; null for a name the window does not show.
    static Factory findFactory(const char* name);
};

} // namespace UICKR7
