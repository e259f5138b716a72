/*
 * Turns a mangled C++ type name into readable text, or returns it unchanged when demangling fails.
 */
#include "runtime/MSGI/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace MSGI
{

std::string demangleTypeName(const char* mangled)
{
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return (status == 0 && readable) ? std::string(readable.get()) : std::string(mangled);
}

} // namespace MSGI
