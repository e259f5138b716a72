// Run-time type names in the form diagnostic readers know them: the word class, a blank and
// the qualified class name ("class EXM::CRegistrationServer"), made from the host compiler's
// type information.
#pragma once

#include <string>
#include <typeinfo>

namespace TCSI
{

std::string getRunTimeTypeName(const std::type_info& type);

} // namespace TCSI
