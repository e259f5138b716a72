// What a test on a real display does where it cannot run (no display, or a tool it needs is
// missing): on a developer's machine it is skipped with the reason; under CI (CI set) it fails,
// as CI's machine is set up with the virtual X server and the tools (tools/install-deps).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#define T52_DISPLAY_TEST_CANNOT_RUN(reason)                                                        \
    do                                                                                             \
    {                                                                                              \
        if (std::getenv("CI") != nullptr)                                                          \
            FAIL() << (reason) << " (under CI a display test must run: it fails)";                 \
        GTEST_SKIP() << (reason);                                                                  \
    } while (false)
