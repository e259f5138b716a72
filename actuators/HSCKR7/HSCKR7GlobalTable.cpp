#include "actuators/HSCKR7/HSCKR7GlobalTable.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <memory>

namespace HSCKR7
{

namespace
{
// Made and destroyed on the main thread, before the first manager and after the last.
std::unique_ptr<std::vector<int32_t>>& table()
{
    static std::unique_ptr<std::vector<int32_t>> s_table;
    return s_table;
}
} // namespace

void createGlobalTable()
{
    TCSI_ASSERT_TEXT(table() == nullptr, "hook position table made twice");
    table() = std::make_unique<std::vector<int32_t>>();
}

void destroyGlobalTable()
{
    TCSI_ASSERT_TEXT(table() != nullptr, "no hook position table to destroy");
    table().reset();
}

std::vector<int32_t>* getGlobalTable()
{
    return table().get();
}

} // namespace HSCKR7
