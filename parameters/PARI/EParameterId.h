// The ids of the public parameter keys. Each enumerator is named like its key and valued with
// the key's id; arrays indexed by id have PARAMETER_ID_COUNT entries (index 0 is no key).
#pragma once

namespace PARI
{

enum EParameterId
{
    NO_PARAMETER_ID = -1,
#define PARI_KEY(id, name, type, flags) name = id,
#include "parameters/PARI/ParameterKeys.def"
#undef PARI_KEY
};

// Number of entries of an array indexed by parameter id (ids 1..504, plus the unused 0).
constexpr int PARAMETER_ID_COUNT = 505;

} // namespace PARI
