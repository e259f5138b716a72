// What a test does where this machine cannot give it what it needs (a display, a tool, a free
// fixed port): on a developer's machine it is skipped with the reason; under CI (CI set) it fails,
// as CI's machine is set up for it (the virtual X server and the tools of tools/install-deps,
// nothing else on the machine's ports).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#define T52_TEST_CANNOT_RUN_HERE(reason, underCi)                                                  \
    do                                                                                             \
    {                                                                                              \
        if (std::getenv("CI") != nullptr)                                                          \
            FAIL() << (reason) << " (" << (underCi) << ")";                                        \
        GTEST_SKIP() << (reason);                                                                  \
    } while (false)

#define T52_DISPLAY_TEST_CANNOT_RUN(reason)                                                        \
    T52_TEST_CANNOT_RUN_HERE(reason, "under CI a display test must run: it fails")
