// The bitmap factories of the service window: one function without arguments per picture of the
// window's catalogue, in the catalogue's order (main menu, the seven groups, then the navigation
// keys), and one more for no picture. Each call makes a new loadable provider of its name without
// a fallback, keyed white, or red for the six pictures drawn with white in them ("MEMORYSTICK",
// "STORE", "EYE_CLOSE", "EYE_OPEN" and the two knobs); the colour test picture "SRC_TESTRGB" is
// not keyed, so its white stays white. A picture is loaded by name on its first drawing and
// draws nothing when the graphics archive does not hold it.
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

class CUIWinServiceBitmaps
{
public:
    using Factory = UIF::IUIFBitmapProvider* (*)();

    // Factory 0 gives no picture; factories 1 to 148 give the pictures of the table.
    static constexpr size_t NamedCount = 148;
    static constexpr size_t FactoryCount = NamedCount + 1;

    // The pictures in factory order (factory i makes entry i - 1), each with its colour.
    static const std::array<SBitmapName, NamedCount>& getTable();
    // Null past the last factory.
    static Factory getFactory(size_t index);
    // Null for a name the window does not show.
    static Factory findFactory(const char* name);
};

} // namespace UICKR7
