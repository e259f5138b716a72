// The broken-invariant check of the serialisation package: a failed condition goes to the
// program-wide assertion handler, which ends the process.
#pragma once

#include <cstdlib>

#define SERI_ASSERT(condition)                                                                      \
    do                                                                                              \
    {                                                                                               \
        if (!(condition))                                                                           \
            std::abort();                                                                           \
    } while (false)
