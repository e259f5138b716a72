// The key table and its lookups. Both arrays are computed by the compiler from the key list:
// the entries sorted by name, and the id index pointing into them.
#include "parameters/PARI/CParameterKeyTable.h"

#include "parameters/PARI/PARIAssert.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace PARI
{

namespace
{

using SKeyEntry = CParameterKeyTable::SKeyEntry;
using SIdIndexRow = CParameterKeyTable::SIdIndexRow;
constexpr int KEY_COUNT = CParameterKeyTable::KEY_COUNT;

// char_traits<char> compares bytes as unsigned char, and a prefix sorts before the longer name.
constexpr bool keyTableNameLess(const char* a, const char* b)
{
    return std::string_view(a) < std::string_view(b);
}

constexpr std::array<SKeyEntry, KEY_COUNT> keyTableBuildNameTable()
{
    std::array<SKeyEntry, KEY_COUNT> table{{
#define PARI_KEY(id, name, type, flags) {id, flags, #name, type},
#include "parameters/PARI/ParameterKeys.def"
#undef PARI_KEY
    }};
    std::sort(table.begin(), table.end(), [](const SKeyEntry& a, const SKeyEntry& b) {
        return keyTableNameLess(a.name, b.name);
    });
    return table;
}

constexpr std::array<SKeyEntry, KEY_COUNT> keyTableNames = keyTableBuildNameTable();

constexpr std::array<SIdIndexRow, KEY_COUNT> keyTableBuildIdIndex()
{
    std::array<SIdIndexRow, KEY_COUNT> index{};
    for (int position = 0; position < KEY_COUNT; ++position)
    {
        const int16_t id = keyTableNames[position].id;
        index[id - 1] = {id, static_cast<int16_t>(position)};
    }
    return index;
}

constexpr std::array<SIdIndexRow, KEY_COUNT> keyTableIds = keyTableBuildIdIndex();

constexpr bool keyTableIsConsistent()
{
    for (int position = 1; position < KEY_COUNT; ++position)
    {
        if (!keyTableNameLess(keyTableNames[position - 1].name, keyTableNames[position].name))
        {
            return false;
        }
    }
    for (int row = 0; row < KEY_COUNT; ++row)
    {
        if (keyTableIds[row].id != row + 1 ||
            keyTableNames[keyTableIds[row].position].id != row + 1)
        {
            return false;
        }
    }
    return true;
}

static_assert(keyTableIsConsistent(), "key names must be unique and ids dense from 1");

constexpr uint16_t KEY_TABLE_SEARCH_LIMIT = 0xEFFF;

} // namespace

const SKeyEntry* CParameterKeyTable::getNameTable()
{
    return keyTableNames.data();
}

const SIdIndexRow* CParameterKeyTable::getIdIndex()
{
    return keyTableIds.data();
}

int16_t CParameterKeyTable::findIndex(const SIdIndexRow* index, int16_t id, int16_t count)
{
    PARI_ASSERT(static_cast<uint16_t>(count) < KEY_TABLE_SEARCH_LIMIT);
    int16_t lo = 0;
    int16_t hi = static_cast<int16_t>(count - 1);
    while (lo <= hi)
    {
        const int16_t mid = static_cast<int16_t>((lo + hi) / 2);
        if (index[mid].id < id)
        {
            lo = static_cast<int16_t>(mid + 1);
        }
        else if (id < index[mid].id)
        {
            hi = static_cast<int16_t>(mid - 1);
        }
        else
        {
            return mid;
        }
    }
    return -1;
}

int16_t CParameterKeyTable::findByName(const SKeyEntry* table, const std::string& name,
                                       int16_t count)
{
    PARI_ASSERT(static_cast<uint16_t>(count) < KEY_TABLE_SEARCH_LIMIT);
    const std::string_view sought(name);
    int16_t lo = 0;
    int16_t hi = static_cast<int16_t>(count - 1);
    while (lo <= hi)
    {
        const int16_t mid = static_cast<int16_t>((lo + hi) / 2);
        const std::string_view entry(table[mid].name);
        if (entry < sought)
        {
            lo = static_cast<int16_t>(mid + 1);
        }
        else if (sought < entry)
        {
            hi = static_cast<int16_t>(mid - 1);
        }
        else
        {
            return mid;
        }
    }
    return -1;
}

const SKeyEntry* CParameterKeyTable::findEntry(int16_t id)
{
    const int16_t row = findIndex(keyTableIds.data(), id, KEY_COUNT);
    return row < 0 ? nullptr : &keyTableNames[keyTableIds[row].position];
}

int16_t CParameterKeyTable::getIdByName(const char* name)
{
    if (name == nullptr)
    {
        return -1;
    }
    const int16_t position = findByName(keyTableNames.data(), std::string(name), KEY_COUNT);
    return position < 0 ? int16_t(-1) : keyTableNames[position].id;
}

const char* CParameterKeyTable::getNameById(int16_t id)
{
    const SKeyEntry* entry = findEntry(id);
    return entry ? entry->name : UNDEFINED_NAME;
}

int32_t CParameterKeyTable::getFlagsById(int16_t id)
{
    const SKeyEntry* entry = findEntry(id);
    return entry ? entry->flags : UNDEFINED_FLAGS;
}

int32_t CParameterKeyTable::getTypeById(int16_t id)
{
    const SKeyEntry* entry = findEntry(id);
    return entry ? entry->type : UNDEFINED_TYPE;
}

const char* CParameterKeyTable::getNameByIndex(int16_t position)
{
    if (position < 0 || position >= KEY_COUNT)
    {
        return UNDEFINED_NAME;
    }
    return keyTableNames[position].name;
}

} // namespace PARI
