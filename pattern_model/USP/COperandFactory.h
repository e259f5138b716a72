// The operand factory (a singleton): creates every stored operand kind, and the element
// pointer, by its class name, and gives each operand itself as the factory its children are
// read through. Names are compared exactly; an unknown name gives null. Linking operations
// are built at run time only and cannot be created by name.
#pragma once

#include "pattern_model/USP/IOperandFactory.h"

namespace USP
{

class COperandFactory : public IOperandFactory
{
public:
    static void createInstance();
    static COperandFactory* getInstance();
    static void destroyInstance();

    SERI::IComplexType* create(const std::string& className) override;

private:
    static COperandFactory* s_instance;
};

} // namespace USP
