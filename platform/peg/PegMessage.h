// The message record of the embedded GUI stand-in and the message types it knows. Messages are
// queued by value; target and source are things of the window thread's thing tree.
#pragma once

#include "platform/peg/PegRect.h"

#include <cstdint>

class PegThing;

namespace PegMsg
{
enum : uint16_t
{
    Destroy = 3,     // the presentation manager deletes the source thing
    CloseDialog = 6, // a window closes itself
    Hide = 7,
    Show = 8,
    PointerMove = 9,
    PointerDown = 10,
    PointerUp = 11,
    Draw = 14,
    GainedFocus = 15,
    LostFocus = 16,
    PointerEnter = 19,
    PointerExit = 20,
    Close = 21,
    Timer = 31, // parameter: the timer id
    KeyDown = 32,
    KeyUp = 33, // parameter: the key code
    Cut = 34,
    Copy = 35,
    Paste = 36,
    DestroyRequest = 0x4000,
};
}

struct PegMessage
{
    uint16_t type = 0;
    // Timer id, key code or pointer-down flag.
    uint16_t param = 0;
    PegThing* target = nullptr;
    PegThing* source = nullptr;
    uint32_t link = 0;
    // Eight data bytes: a point (words 0 and 1) and two further words.
    int16_t data[4] = {0, 0, 0, 0};

    PegMessage() = default;
    explicit PegMessage(uint16_t t, PegThing* to = nullptr, uint16_t p = 0)
        : type(t), param(p), target(to)
    {
    }

    PegPoint point() const { return {data[0], data[1]}; }
    void setPoint(PegPoint p)
    {
        data[0] = p.x;
        data[1] = p.y;
    }
};
