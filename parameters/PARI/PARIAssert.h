// The package's check of a programming contract: a broken one goes to the program-wide
// assertion handler, which does not return.
#pragma once

namespace TCSI
{
[[noreturn]] void assertionFailed(const char* file, int line);
}

#define PARI_ASSERT(condition)                                                                     \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
        {                                                                                          \
            TCSI::assertionFailed("?", 0);                                                         \
        }                                                                                          \
    } while (false)
