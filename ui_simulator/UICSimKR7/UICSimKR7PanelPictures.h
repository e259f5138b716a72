// The machine panel's pictures, compiled into the program: each is the tag "png" followed by a
// PNG file, drawn at build time by tools/simulator/make_panel_pictures.py. Plain data, read on
// any thread.
#pragma once

#include <cstdint>

namespace UICSimKR7
{

struct SPanelPicture
{
    const char* name;
    const uint8_t* bytes;
    int32_t length;
};

// The picture of that name, or null.
const SPanelPicture* findPanelPicture(const char* name);
// All pictures, in name order; count receives their number.
const SPanelPicture* getPanelPictures(int& count);

} // namespace UICSimKR7
