/*
 * Puts "class " before the demangled name, whatever kind of type it is.
 */
#include "serialisation/TCSI/RunTimeTypeName.h"

#include "runtime/MSGI/TypeName.h"

namespace TCSI
{

std::string getRunTimeTypeName(const std::type_info& type)
{
    return "class " + MSGI::demangleTypeName(type.name());
}

} // namespace TCSI
