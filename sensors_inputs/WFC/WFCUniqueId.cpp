/*
 * Extracts the machine's id from its EEPROM record and turns ids into upper-case hex text.
 */
#include "sensors_inputs/WFC/WFCUniqueId.h"

#include "persistence/FSAI/IEepromDevice.h"

#include <cstdio>

namespace WFC
{

std::optional<CUniqueId> readMachineIdFromEeprom()
{
    if (!FSAI::IEepromDevice::hasInstance())
        return std::nullopt;
    FSAI::IEepromDevice::CAcquire device;
    std::string record;
    // The loop below reads up to index 2 + 4 = 6, so a record needs at least seven bytes.
    if (!device->readUniqueId(record) || record.size() < 7)
        return std::nullopt;
    CUniqueId id;
    for (size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<uint8_t>(record[2 + i]);
    if (id == NO_ID)
        return std::nullopt;
    return id;
}

std::string toHex(const CUniqueId& id)
{
    std::string text;
    // Two digits and the terminating zero.
    char digits[3];
    for (uint8_t byte : id)
    {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

} // namespace WFC
