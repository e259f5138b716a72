// A pool could not serve a request from its own blocks. The text names the pool. Fatal when
// the request went unserved; a pool that served it from the heap is reported with the severity
// its reporter gives (information: the machine goes on).
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

#include <string>

namespace EXMI
{

class CTAV_MemoryPoolEmpty : public IException
{
public:
    explicit CTAV_MemoryPoolEmpty(const std::string& poolName, int severity = eSeverityFatal)
        : IException(TAV_MemoryPoolEmpty, ("Memory Pool empty: " + poolName).c_str(), severity),
          m_poolName(poolName)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_MemoryPoolEmpty)

    std::string getPoolName() const { return m_poolName; }

private:
    std::string m_poolName;
};

} // namespace EXMI
