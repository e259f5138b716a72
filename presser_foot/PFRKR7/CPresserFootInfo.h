// One presser foot as the recognition knows it: the name of its parameter set, the optical code
// under which it was found, and whether it is the stitch-regulator (ZLT) foot or the foot of the
// length measurement. A plain record, copied whole; a new record has the reset values.
#pragma once

#include <cstdint>
#include <string>

namespace PFRKR7
{

struct CPresserFootInfo
{
    // The set name of a code without a foot; loading it does nothing.
    static constexpr const char* NOT_DEFINED = "notDefined";

    int32_t myZLTResultID = 0;
    int32_t myLMSResultID = 0;
    std::string myName = NOT_DEFINED;
    int32_t myResultID = 0;

    void reset() { *this = CPresserFootInfo(); }
};

} // namespace PFRKR7
