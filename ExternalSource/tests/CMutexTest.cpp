#include "ExternalSource/PrecompiledHeader/CMutex.h"

#include <gtest/gtest.h>

#include <thread>

TEST(CMutex, IsRecursiveAndExcludesOtherThreads)
{
    CMutex mutex;
    int counter = 0;
    {
        CMutexGuard outer(mutex);
        CMutexGuard inner(mutex);
        std::thread other([&] {
            CMutexGuard guard(mutex);
            counter = 2;
        });
        counter = 1;
        // Still held here: the other thread cannot have run its guarded part.
        EXPECT_EQ(counter, 1);
        other.detach();
    }
    // Wait for the other thread to take its turn.
    for (;;)
    {
        CMutexGuard guard(mutex);
        if (counter == 2)
            break;
    }
    EXPECT_EQ(counter, 2);
}
