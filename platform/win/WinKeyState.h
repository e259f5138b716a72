// The host keyboard's key states, read the way the machine software asks for them: a key is held
// when the high bit of its state is set. The program has no host window for the keyboard at
// start, so every key reads up until something (the host window or a test) sets it.
#pragma once

#include <cstdint>

class WinKeyState
{
public:
    static constexpr int VK_CONTROL_KEY = 0x11;

    // The key's state: 0x8000 set while it is held. Any thread.
    static int16_t get(int virtualKey);
    // Records a key as held or released.
    static void set(int virtualKey, bool down);
    // Releases every key.
    static void reset();
};
