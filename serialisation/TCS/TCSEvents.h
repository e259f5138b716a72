// Events of the trace package that carry data to the trace controller's thread. Both come from
// the framework's memory (no pool): their size follows their data.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "platform/oxf/OMEvent.h"

#include <string>
#include <utility>

namespace TCS
{

// The bytes of one or more complete trace records for the binary log.
struct evTCSLogData : OMEventOf<2006>
{
    explicit evTCSLogData(RcPtr<std::string> bytes) : data(std::move(bytes)) {}
    RcPtr<std::string> data;
};

// One text line for a log-to-file output file.
struct evTCSLogToFile : OMEventOf<2008>
{
    evTCSLogToFile(std::string name, std::string line)
        : fileName(std::move(name)), text(std::move(line))
    {
    }
    std::string fileName;
    std::string text;
};

} // namespace TCS
