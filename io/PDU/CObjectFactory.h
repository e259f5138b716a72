// The package's factory of the objects inside its tables: the pairs of a correction table
// ("KeyValuePair"). One instance, made on first use; used while tables are read.
#pragma once

#include "serialisation/SERI/IComplexTypeFactory.h"

namespace PDU
{

class CObjectFactory : public SERI::IComplexTypeFactory
{
public:
    static CObjectFactory& getInstance();

    // Any other class name is data that is no correction table: no object, and the stream
    // that asked fails.
    SERI::IComplexType* create(const std::string& className) override;
};

} // namespace PDU
