// The package-wide table of the hook swivel control: a vector of 32-bit entries that the
// start-up routine makes once before the subsystem managers and destroys at teardown. Nothing in
// the machine fills or reads it yet; it keeps its place in the start-up and teardown orders.
#pragma once

#include <cstdint>
#include <vector>

namespace HSCKR7
{

// A second creation, or a destruction without a table, is a broken invariant.
void createGlobalTable();
void destroyGlobalTable();
// The table, or null while there is none.
std::vector<int32_t>* getGlobalTable();

} // namespace HSCKR7
