// Creates operands by their stored class name; knows the machine default factory the
// package manager hands it.
#pragma once

#include "serialisation/SERI/IComplexTypeFactory.h"

#include <string>

namespace USP
{

class IMachineDefaultFactory;

class IOperandFactory : public SERI::IComplexTypeFactory
{
public:
    void setMachineDefaultFactory(IMachineDefaultFactory* factory)
    {
        m_machineDefaultFactory = factory;
    }
    IMachineDefaultFactory* getMachineDefaultFactory() const { return m_machineDefaultFactory; }

private:
    IMachineDefaultFactory* m_machineDefaultFactory = nullptr;
};

} // namespace USP
