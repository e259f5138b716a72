/*
 * Compares the requested name with the pair's class name and returns a newly allocated object that
 * the factory does not keep.
 */
#include "io/PDU/CObjectFactory.h"

#include "io/PDU/CCorrectionTable.h"

namespace PDU
{

CObjectFactory& CObjectFactory::getInstance()
{
    static CObjectFactory factory;
    return factory;
}

SERI::IComplexType* CObjectFactory::create(const std::string& className)
{
    if (className == CCorrectionTable::CKeyValuePair::className)
        return new CCorrectionTable::CKeyValuePair();
    return nullptr;
}

} // namespace PDU
