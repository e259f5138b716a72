// A pool runs low: information, with the pool's name and the value it reported.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

#include <string>

namespace EXMI
{

class CTAV_MemoryPoolLow : public IException
{
public:
    CTAV_MemoryPoolLow(const std::string& poolName, int value)
        : IException(TAV_MemoryPoolLow, "Memory Pool low", eSeverityInfo), m_value(value),
          m_poolName(poolName)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_MemoryPoolLow)

    int getValue() const { return m_value; }
    std::string getPoolName() const { return m_poolName; }

private:
    int m_value;
    std::string m_poolName;
};

} // namespace EXMI
