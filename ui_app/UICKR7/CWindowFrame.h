// The rows that recur in every generated window, written once: the root, the page deck and its
// pages, the dialog bar with its delimiter, the "esc" and "ok" keys, the box, and the scroll and
// page keys. Each returns a row of a window table at the given number and parent, which the
// window may refine further (an action, a model, a user value) before it goes into the table.
// Places are relative to the parent; plain data, no thread of its own.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

namespace UICKR7
{

// The look of a dialog-bar key: its face, its pressed face, and whether the pressed state shows
// the picture too (some windows leave it out).
struct SKeyLook
{
    SColour fill = rgb(164, 164, 164);
    SColour pressed = rgb(128, 255, 255);
    bool pressedPicture = true;
};

class CWindowFrame
{
public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 234;
    // The help ids of the scroll keys.
    static constexpr const char* SCROLL_UP_NAME = "w0326";
    static constexpr const char* SCROLL_DOWN_NAME = "w0219";

    // Panel 0, 0, 320, 234, "_wallpaper", container: kind 1, 2 or 7, fill 0xFFE0 and a centred
    // fixed bitmap (none when picture is null).
    static SWidget root(int number, int kind, const char* picture = nullptr);
    // Card deck 0, 0, 320, 234 on the model of the logic half, "default", container, plain.
    static SWidget pageDeck(int number, int parent, ModelFactory model);
    // Panel 0, 0, 320, 234: plain, or a centred picture; a container when it has children.
    static SWidget page(int number, int parent, bool container, const char* picture = nullptr);
    // Panel 0, 192, 320, 42 (low: 0, 198, 320, 36), "_dialogbar", container, plain.
    static SWidget dialogBar(int number, int parent, bool low = false);
    // Panel 0, 0, 320, 1, first child of the dialog bar, "_delemiter": kind 2, grey fill.
    static SWidget delimiter(int number, int parent);
    // Action button 273, 4, 40, 35 (small: 277, 3, 40, 31), "esc", picture "ESC".
    static SWidget escKey(int number, int parent, const SKeyLook& look = {}, bool small = false);
    // Action button 223, 4, 40, 35, "ok", picture "OK".
    static SWidget okKey(int number, int parent, const SKeyLook& look = {});
    // Panel with style class "_box": kind 7, frame (128, 128, 128) unless given.
    static SWidget box(int number, int parent, int16_t x, int16_t y, uint16_t width,
                       uint16_t height, SColour frame = rgb(128, 128, 128));
    // Action button 31 by 31 (or as given), "scroll", named "w0326" (up) or "w0219" (down),
    // press mode 1; its disabled state shows only the disabled arrow.
    static SWidget scrollKey(int number, int parent, bool up, int16_t x, int16_t y,
                             uint16_t width = 31, uint16_t height = 31,
                             SColour fill = rgb(255, 153, 187));
    // Action button 40 by 31, "scroll", press mode 1, fill 0xC618, with the previous or next
    // page pictures.
    static SWidget pageKey(int number, int parent, bool previous, int16_t x, int16_t y);

    // The look of a key that shows a picture in the fixed slot, normal and pressed.
    static SLook keyLook(const char* picture, const SKeyLook& look);
    // The look of a key that shows its picture in the model slot, with a disabled picture of its
    // own: state 0 kind 4 and fill, then state 1, state 0's picture, state 2 kind 6.
    static SLook steppingKeyLook(const char* picture, const char* disabledPicture, SColour fill);
};

} // namespace UICKR7
