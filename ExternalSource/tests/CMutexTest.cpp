/*
 * Checks that one thread can lock a CMutex it already holds, and that CMutexGuard keeps four
 * threads apart.
 */
#include "ExternalSource/PrecompiledHeader/CMutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(CMutex, IsRecursiveAndSerialisesThreads)
{
    CMutex mutex;
    {
        CMutexGuard outer(mutex);
        CMutexGuard inner(mutex);
    }
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
            {
                CMutexGuard guard(mutex);
                // A plain long, so without the guard increments would be lost and the sum fall
                // below 4 x 10000.
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
}
