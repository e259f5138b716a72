// Creates serialisable objects by the class name found in a stream. Implemented by the global
// factory and by the package factories (messages, script commands, pattern elements ...).
#pragma once

#include <string>

namespace SERI
{

class IComplexType;

class IComplexTypeFactory
{
public:
    virtual ~IComplexTypeFactory() = default;
    // A new object owned by the caller, or null when the factory does not know the class.
    virtual IComplexType* create(const std::string& className) = 0;
};

} // namespace SERI
