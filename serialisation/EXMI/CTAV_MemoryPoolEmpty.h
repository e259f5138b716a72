// A pool could not serve a request: fatal. The text names the pool.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

#include <string>

namespace EXMI
{

class CTAV_MemoryPoolEmpty : public IException
{
public:
    explicit CTAV_MemoryPoolEmpty(const std::string& poolName)
        : IException(TAV_MemoryPoolEmpty, ("Memory Pool empty: " + poolName).c_str(),
                     eSeverityFatal),
          m_poolName(poolName)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_MemoryPoolEmpty)

    std::string getPoolName() const { return m_poolName; }

private:
    std::string m_poolName;
};

} // namespace EXMI
