// A one-line-per-step account of booting and termination on stderr, for watching the system
// come up from outside (the whole-system tests, a developer at the console). Off unless the
// environment variable T52_BOOT_LOG is "1"; trace zones cannot serve here, since they discard
// their output in this system. Any thread: each line is one write, so lines never interleave.
#pragma once

namespace SYM
{

class CBootLog
{
public:
    static bool isEnabled();
    // Writes "boot: <subject> <what>\n" when enabled.
    static void write(const char* subject, const char* what);
};

} // namespace SYM
