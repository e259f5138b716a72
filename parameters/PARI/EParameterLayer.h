// The value layers of a parameter, lowest first: the factory value, the user's setting and
// the value of the moment. A lookup with inheritance falls back from a layer to those below.
#pragma once

namespace PARI
{

enum EParameterLayer
{
    DEFAULT = 0,
    USER = 1,
    TEMP = 2
};

} // namespace PARI
