/*
 * Keeps one atomic flag for each virtual-key code from 0 to 255, so threads share them without a
 * lock; other codes read as up and are ignored when set.
 */
#include "platform/win/WinKeyState.h"

#include <array>
#include <atomic>

namespace
{
std::array<std::atomic<bool>, 256> s_down{};
}

int16_t WinKeyState::get(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= static_cast<int>(s_down.size()))
        return 0;
    return s_down[static_cast<size_t>(virtualKey)].load() ? static_cast<int16_t>(0x8000) : 0;
}

void WinKeyState::set(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey < static_cast<int>(s_down.size()))
        s_down[static_cast<size_t>(virtualKey)].store(down);
}

void WinKeyState::reset()
{
    for (auto& key : s_down)
        key.store(false);
}
