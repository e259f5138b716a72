/*
 * Vets one path component by refusing it at the first forbidden pattern or byte.
 */
#include "persistence/FSAI/CNodeName.h"

namespace FSAI
{

bool CNodeName::isSafe(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    if (name == ".")
        return false;
    for (char c : name)
    {
        // Without the cast, bytes from 0x80 up could be negative and count as control characters,
        // refusing UTF-8 names.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\' || c == '/' || c == ':')
            return false;
    }
    return true;
}

bool CNodeName::isSafe(const char* name)
{
    return name != nullptr && isSafe(std::string(name));
}

} // namespace FSAI
