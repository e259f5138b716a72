// The basic value types that the streamers read and write one by one; everything else is an
// object, a collection or a map of these.
#pragma once

#include "serialisation/BTI/CByteArray.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace SERI
{

template <typename T>
inline constexpr bool isSimpleValue =
    std::is_same_v<T, bool> || std::is_same_v<T, char> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, uint32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, BTI::CByteArray>;

} // namespace SERI
