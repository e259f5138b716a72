// The fuzz targets without libFuzzer (the AddressSanitizer build, g++), all in one program:
// `fuzz_replay <target> <input file or folder>...` feeds the named target every file named, and
// every file of every folder named, once each, in name order. A crash or a sanitizer report ends
// the program as it would end the fuzzer; an unknown target, or a folder or file that cannot be
// read, fails it, so a run that replays nothing does not pass unseen. The targets run on a copy
// of the data folder beside the program, as the test fixtures do: the build's own data folder
// stays as the build made it, which its suite checks after the last test.
#include "platform/win/WinFolders.h"
#include "tests/T52MachineFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// Each target's entry points, renamed after it when it was compiled into this program; the
// set-up entry point only where the target defines one.
#define T52_FUZZ_TARGET(name)                                                                      \
    extern "C" int t52FuzzOne_##name(const uint8_t* bytes, size_t size);                           \
    extern "C" int t52FuzzInit_##name(int* argc, char*** argv) __attribute__((weak));
#include "FuzzTargets.inc"
#undef T52_FUZZ_TARGET

namespace
{

struct STarget
{
    const char* name;
    int (*one)(const uint8_t*, size_t);
    int (*init)(int*, char***);
};

const STarget kTargets[] = {
#define T52_FUZZ_TARGET(name) {#name, &t52FuzzOne_##name, &t52FuzzInit_##name},
#include "FuzzTargets.inc"
#undef T52_FUZZ_TARGET
};

bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Where the machine's files are looked for, unless a target makes a machine folder of its own:
// the data folder copied beside a stand-in module path, the shared application data and the
// registry file inside the copy. The current folder stays, so input paths keep their meaning.
bool enterMachineCopy()
{
    const std::filesystem::path copy = t52process::copyMachineFolder("t52fuzzreplay", "");
    if (copy.empty())
    {
        std::fprintf(stderr, "cannot copy the data folder beside %s into the temporary folder\n",
                     t52process::programFolder().c_str());
        return false;
    }
    ::setenv("T52_REGISTRY", (copy / "registry").c_str(), 1);
    WinFolders::setModulePath((copy / "fuzz_replay").string());
    WinFolders::setCommonAppDataFolder((copy / "common").string());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const STarget* target = nullptr;
    for (const STarget& each : kTargets)
        if (argc > 1 && std::strcmp(argv[1], each.name) == 0)
            target = &each;
    if (target == nullptr)
    {
        std::fprintf(stderr, "usage: %s <target> <input file or folder>...: no such target %s\n",
                     argv[0], argc > 1 ? argv[1] : "given");
        return 1;
    }
    if (!enterMachineCopy())
        return 1;
    if (target->init != nullptr)
        target->init(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i)
    {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(arg, error))
        {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg, error))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            if (error)
            {
                std::fprintf(stderr, "cannot list %s: %s\n", argv[i], error.message().c_str());
                return 1;
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        }
        else
            inputs.push_back(arg);
    }
    if (inputs.empty())
    {
        std::fprintf(stderr, "usage: %s <target> <input file or folder>...: no input given\n",
                     argv[0]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    for (const auto& input : inputs)
    {
        if (!readFile(input, bytes))
        {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 1;
        }
        // An empty vector's data() may be null; the fuzzer passes a valid pointer.
        static const uint8_t none = 0;
        target->one(bytes.empty() ? &none : bytes.data(), bytes.size());
    }
    std::printf("%s: replayed %zu inputs\n", target->name, inputs.size());
    return 0;
}
