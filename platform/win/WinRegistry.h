// The current user's registry, as the machine software uses it: keys named by backslash paths,
// each holding named values of a type and some bytes.
//
// The whole store is one text file: the file T52_REGISTRY names, else
// $XDG_CONFIG_HOME/t52sim/registry, else ~/.config/t52sim/registry. Key paths and value names
// are compared regardless of letter case and keep the spelling they were first made with; runs
// of backslashes count as one. The store is read on first use and read again whenever the file
// changed on disk since, so a value written by another process is seen. Every change replaces
// the file whole through WinFileReplacement, under one process-wide lock, so the file is always
// whole and on the medium once the change is answered. A file that cannot be parsed is
// reported (file and line) through the report handler, moved aside as "<name>.bad", and the
// store starts empty.
//
// File format, one item a line: the header "T52SIM REGISTRY 1", then per key a line
// "[<key path>]" followed by its values as "<quoted name>=<type>:<hex bytes>", with '\' and '"'
// in names escaped by a backslash. Any thread.
#pragma once

#include <cstdint>
#include <string>

enum WinRegistryType : uint32_t
{
    REG_NONE = 0,
    REG_SZ = 1,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

enum class WinRegistryResult
{
    Ok,
    // The key or value does not exist.
    NotFound,
    // The value is larger than the buffer given; the size needed is returned.
    MoreData,
    // An empty key path, a name with control characters, or a closed key.
    InvalidArgument,
    // The store file could not be written; the change is not kept.
    WriteFailed,
};

// An open key. Closing (or destroying) it only forgets the path: the store has no per-key state.
class WinRegistryKey
{
public:
    WinRegistryKey() = default;
    ~WinRegistryKey() { close(); }
    WinRegistryKey(const WinRegistryKey&) = delete;
    WinRegistryKey& operator=(const WinRegistryKey&) = delete;

    // Opens the key, making it (and its parents) when missing.
    WinRegistryResult create(const std::string& path);
    // Opens an existing key; NotFound when there is none.
    WinRegistryResult open(const std::string& path);
    void close() { m_path.clear(); }
    bool isOpen() const { return !m_path.empty(); }

    // Reads a value: its type, and its bytes into data when data is given and size (in: the
    // buffer's size) is large enough. size returns the value's size. A buffer too small is
    // refused with MoreData and leaves data untouched.
    WinRegistryResult queryValue(const std::string& name, uint32_t& type, void* data,
                                 uint32_t& size) const;
    // Writes a value of any type, replacing one of the same name.
    WinRegistryResult setValue(const std::string& name, uint32_t type, const void* data,
                               uint32_t size);

    // The key's path as the store spells it.
    const std::string& getPath() const { return m_path; }

private:
    std::string m_path;
};

class WinRegistry
{
public:
    using ReportHandler = void (*)(const std::string& text);

    // The store file in use now (taken from the environment on every call).
    static std::string getFileName();
    // The receiver of reports about the store file (stderr when none is set).
    static void setReportHandler(ReportHandler handler);
    // The last report made in this process; empty when none.
    static std::string getLastReport();
    // Forgets what is in memory, so the next use reads the file (tests switch files with it).
    static void reset();
};
