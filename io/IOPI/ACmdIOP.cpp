#include "io/IOPI/ACmdIOP.h"

#include <cerrno>
#include <cstdlib>

namespace IOPI
{

bool parseLeadingNumber(const std::string& text, int32_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(begin, &end, 10);
    if (end == begin)
        return false;
    // A number beyond 32 bits is clamped, as the 32-bit conversion of the machine did.
    value = number > INT32_MAX   ? INT32_MAX
            : number < INT32_MIN ? INT32_MIN
                                 : static_cast<int32_t>(number);
    return true;
}

} // namespace IOPI
