// The readable run-time class name of an object, for the names of senders and receivers in
// traces ("PARI::CParameterSetHandler"), made only when a trace asks for it.
#pragma once

#include <string>
#include <typeinfo>

namespace MSGI
{

std::string demangleTypeName(const char* mangled);

template <class T> std::string typeNameOf(const T& object)
{
    return demangleTypeName(typeid(object).name());
}

} // namespace MSGI
