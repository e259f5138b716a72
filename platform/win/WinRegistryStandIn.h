// The few registry values the host window keeps (its position), in the program's one registry
// store file: $T52_REGISTRY, else $XDG_CONFIG_HOME/t52sim/registry, else
// ~/.config/t52sim/registry, in the store's text format (header "T52SIM REGISTRY 1", "[key]"
// lines, then "\"name\"=type:hex bytes" lines). Only 32-bit values are read and written here;
// every other line of the file is kept as it is. Key paths and names compare regardless of
// letter case. A change is written to a temporary file and renamed over the store. Any thread;
// one lock.
#pragma once

#include <cstdint>
#include <string>

namespace WinRegistryStandIn
{

enum class Result
{
    Ok,
    NotFound,
    WrongType,   // the value exists with another type or size
    Corrupt,     // the store file is not a store
    WriteFailed, // the store file cannot be written
};

std::string getFileName();
Result queryDword(const std::string& key, const std::string& name, uint32_t& value,
                  std::string* error = nullptr);
Result setDword(const std::string& key, const std::string& name, uint32_t value,
                std::string* error = nullptr);

} // namespace WinRegistryStandIn
