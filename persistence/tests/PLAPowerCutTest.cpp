// A process storing objects killed at pseudo-random points, many times over one archive in a
// copy of the machine's data folder: after each kill the archive opens and every object whose
// store had completed (and whose removal had not begun) reads back intact. Stores and removals
// alternate so that compactions, with their exchange files, are cut too. After the kills the
// machine program boots on that data folder and ends cleanly, and the objects still read back.
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <poll.h>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

class PLAPowerCutTest : public plastore::CStoreFolder
{
};

namespace
{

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

// Runs the program (a copy beside the data folder) until its boot log says it has booted, then
// asks it to end with SIGTERM. The answer: whether it booted, and its exit code (-1 for a
// signal or a hang). A generous bound for a loaded machine.
std::pair<bool, int> powerCutBootAndEnd(const std::string& program)
{
    constexpr int kBoundMs = 60000;
    int fds[2];
    if (::pipe(fds) != 0)
        return {false, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> env{"T52_BOOT_LOG=1"};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("T52_BOOT_LOG=", 0) != 0 &&
            std::string(*e).rfind("T52_DRIVE_V=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0)
    {
        ::close(fds[0]);
        return {false, -1};
    }
    // The log is read to its end, so the program never blocks on a full pipe.
    bool booted = false;
    bool signalled = false;
    std::string pending;
    for (;;)
    {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, kBoundMs) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(n));
        booted = booted || pending.find("boot: SYM started\n") != std::string::npos;
        if (booted && !signalled)
        {
            ::kill(pid, SIGTERM);
            signalled = true;
        }
        if (pending.size() > 65536)
            pending.erase(0, pending.size() - 64);
    }
    ::close(fds[0]);
    if (!signalled)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {booted, signalled && WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace

TEST_F(PLAPowerCutTest, EveryCompletedStoreSurvivesAKill)
{
    // The kills happen in a copy of the machine's data folder, which the program boots on last.
    namespace fs = std::filesystem;
    const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path();
    ASSERT_TRUE(fs::exists(buildDir / "t52sim") && fs::exists(buildDir / "AppData"));
    fs::copy(buildDir / "AppData", folder.data(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy_file(buildDir / "t52sim", folder.root + "/t52sim");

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
        for (int n = 0; n < steps && ::read(fds[0], &message, sizeof message) == sizeof message;
             ++n)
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

    const auto [booted, exitCode] = powerCutBootAndEnd(folder.root + "/t52sim");
    EXPECT_TRUE(booted) << "the program did not finish booting on the killed data folder";
    EXPECT_EQ(exitCode, 0);
    PLA::CFlashFileArchive archive("Cut.oba");
    PLA::CClassClass entry(nullptr, 50, "TESTCONFIG", "Cut.oba", "", ".xml");
    entry.setArchive(&archive);
    for (uint16_t id : intact)
    {
        plastore::CTestConfig object;
        EXPECT_TRUE(entry.readObject(id, &object)) << "after the boot, object " << id;
        EXPECT_EQ(object.text, powerCutText(id));
    }
}
