// Fuzz target: the registry store's file reader. The input is the store file; reading it must
// end in a store (its keys and values) or in a report with the file set aside as ".bad". A
// store that was read must take a new value, write itself and read back with that value.
#include "platform/win/WinRegistry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

const std::string& storeFile()
{
    static const std::string file = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "t52fuzzreg.XXXXXX").string();
        const std::string name = std::string(::mkdtemp(pattern.data())) + "/registry";
        ::setenv("T52_REGISTRY", name.c_str(), 1);
        WinRegistry::setReportHandler([](const std::string&) {});
        return name;
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string& file = storeFile();
    std::remove((file + ".bad").c_str());
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(bytes, 1, size, out);
    std::fclose(out);
    WinRegistry::reset();

    WinRegistryKey key;
    if (key.create("Fuzz\\Key") != WinRegistryResult::Ok)
        __builtin_trap();
    const uint32_t value = 0x12345678;
    if (key.setValue("Check", REG_DWORD, &value, sizeof(value)) != WinRegistryResult::Ok)
        __builtin_trap();
    WinRegistry::reset();
    uint32_t type = 0;
    uint32_t read = 0;
    uint32_t length = sizeof(read);
    WinRegistryKey again;
    if (again.open("fuzz\\key") != WinRegistryResult::Ok ||
        again.queryValue("check", type, &read, length) != WinRegistryResult::Ok || read != value ||
        type != REG_DWORD || !WinRegistry::getLastReport().empty())
        __builtin_trap();
    return 0;
}
