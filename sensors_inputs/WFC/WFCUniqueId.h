// The five-byte unique ids of the radio protocol (machine and foot control; five 0xFF: none),
// and this machine's own id as the EEPROM's machine record holds it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace WFC
{

using CUniqueId = std::array<uint8_t, 5>;

inline constexpr CUniqueId NO_ID = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Bytes 2 to 6 of the EEPROM's machine record, under the EEPROM lock; nothing without a device,
// a record, or with five 0xFF there.
std::optional<CUniqueId> readMachineIdFromEeprom();

// The id as text, each byte two hex digits ("0102030405").
std::string toHex(const CUniqueId& id);

} // namespace WFC
