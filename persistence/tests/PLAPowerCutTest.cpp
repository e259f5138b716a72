// A process storing objects killed at pseudo-random points, many times over one archive:
// after each kill the archive opens and every object whose store had completed (and whose
// removal had not begun) reads back intact. Stores and removals alternate so that
// compactions, with their exchange files, are cut too.
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

class PLAPowerCutTest : public plastore::CStoreFolder
{
};

namespace {

std::string powerCutText(uint16_t id)
{
    return std::string(200 + (id * 37) % 900, static_cast<char>('a' + id % 26));
}

// The child: stores id, then removes id - 3, and reports each completed step on the pipe.
[[noreturn]] void powerCutChild(int fd, uint16_t first)
{
    PLA::CFlashFileArchive archive("Cut.oba");
    PLA::CClassClass entry(nullptr, 50, "TESTCONFIG", "Cut.oba", "", ".xml");
    entry.setArchive(&archive);
    for (uint16_t id = first;; ++id)
    {
        plastore::CTestConfig object;
        object.setObjectId(id);
        object.value = id;
        object.text = powerCutText(id);
        if (!entry.storeObject(&object))
            ::_exit(2);
        int32_t message = id;
        if (::write(fd, &message, sizeof message) != sizeof message)
            ::_exit(3);
        if (id - 3 >= first)
        {
            if (!entry.removeObject(static_cast<uint16_t>(id - 3), false))
                ::_exit(4);
            message = -(id - 3);
            if (::write(fd, &message, sizeof message) != sizeof message)
                ::_exit(3);
        }
    }
}

} // namespace

TEST_F(PLAPowerCutTest, EveryCompletedStoreSurvivesAKill)
{
    std::mt19937 random(1234);
    std::set<uint16_t> intact;
    for (int round = 0; round < 30; ++round)
    {
        const uint16_t first = static_cast<uint16_t>(round * 1000 + 1);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(fds[0]);
            powerCutChild(fds[1], first);
        }
        ::close(fds[1]);
        const int steps = 1 + static_cast<int>(random() % 40);
        int32_t message = 0;
        for (int n = 0; n < steps && ::read(fds[0], &message, sizeof message) == sizeof message; ++n)
        {
            if (message > 0)
                intact.insert(static_cast<uint16_t>(message));
            else
                intact.erase(static_cast<uint16_t>(-message));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        int32_t last = message;
        while (::read(fds[0], &message, sizeof message) == sizeof message)
        {
            last = message;
            if (message > 0)
                intact.insert(static_cast<uint16_t>(message));
            else
                intact.erase(static_cast<uint16_t>(-message));
        }
        ::close(fds[0]);
        // A removal that began but was not reported may or may not have happened.
        if (last > 0 && last - 3 >= first)
            intact.erase(static_cast<uint16_t>(last - 3));

        PLA::CFlashFileArchive archive("Cut.oba");
        PLA::CClassClass entry(nullptr, 50, "TESTCONFIG", "Cut.oba", "", ".xml");
        entry.setArchive(&archive);
        for (uint16_t id : intact)
        {
            plastore::CTestConfig object;
            ASSERT_TRUE(entry.readObject(id, &object)) << "round " << round << " object " << id;
            EXPECT_EQ(object.value, id);
            EXPECT_EQ(object.text, powerCutText(id));
        }
    }
    EXPECT_FALSE(intact.empty());
}
