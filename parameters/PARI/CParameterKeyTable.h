// The fixed vocabulary of parameters: every public key with its id, name, value type and
// flags. The table is built at compile time (no static-initialisation order to worry about)
// and only read afterwards, so every thread may look keys up without a lock.
//
// The name table holds the keys sorted by name in unsigned byte order; the id index maps each
// id to its position there. Both are searched by binary search in 16-bit arithmetic.
#pragma once

#include <cstdint>
#include <string>

namespace PARI
{

class CParameterKeyTable
{
public:
    struct SKeyEntry
    {
        int16_t id;
        int32_t flags;
        const char* name;
        int32_t type;
    };

    struct SIdIndexRow
    {
        int16_t id;
        int16_t position;
    };

    static constexpr int16_t KEY_COUNT = 504;

    // Flag bits of a key.
    static constexpr int32_t FLAG_SAVED = 0x01;
    static constexpr int32_t FLAG_CLEARABLE_USER = 0x02;
    static constexpr int32_t FLAG_EEPROM = 0x40;

    // What the lookups answer for an id or name that is no key.
    static constexpr const char* UNDEFINED_NAME = "UNDEF";
    static constexpr int32_t UNDEFINED_FLAGS = 0x0F;
    static constexpr int32_t UNDEFINED_TYPE = 0;

    static int16_t getIdByName(const char* name);
    static const char* getNameById(int16_t id);
    static int32_t getFlagsById(int16_t id);
    static int32_t getTypeById(int16_t id);
    static const char* getNameByIndex(int16_t position);
    static int16_t getCount() { return KEY_COUNT; }

    // Binary searches; a count of 0xEFFF or more is a programming error.
    static int16_t findIndex(const SIdIndexRow* index, int16_t id, int16_t count);
    static int16_t findByName(const SKeyEntry* table, const std::string& name, int16_t count);

    static const SKeyEntry* getNameTable();
    static const SIdIndexRow* getIdIndex();

private:
    static const SKeyEntry* findEntry(int16_t id);
};

} // namespace PARI
