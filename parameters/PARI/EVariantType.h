// Type codes of a variant value; the key table uses the same codes for its value types.
#pragma once

namespace PARI
{

enum EVariantType
{
    VT_EMPTY = 0,
    VT_BOOL = 1,
    VT_LONG = 2,
    VT_FLOAT = 3,
    VT_STRING = 4,
    VT_LONG_LIST = 5,
    VT_DOUBLE_LIST = 6,
    VT_STRING_LIST = 7,
    VT_BYTE_ARRAY = 8
};

} // namespace PARI
