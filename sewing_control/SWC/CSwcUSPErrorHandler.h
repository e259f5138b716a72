// The pattern package's error handler while the sewing controller sews: every error and warning
// of the pattern model and processor becomes a readable text, thrown as a machine exception
// (severity 1 for errors, 0 for warnings) through the exception manager, whose handlers show
// it. The processor calls it on the sewing controller thread and decides itself how to go on.
#pragma once

#include "pattern_model/USP/IErrorHandler.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <string>

namespace SWC
{

class CSwcUSPErrorHandler : public USP::IErrorHandler, public ASwcObject
{
public:
    void error(int id, const char* info) override;
    void error(int id, int parameterId, const char* info) override;
    void error(int id, int parameterId) override;
    void error(int id, const PARI::CParameterPtr& parameter) override;
    void error(int id) override;
    void warning(int id, const char* info) override;
    void warning(int id, int parameterId, const char* info) override;
    void warning(int id, int parameterId) override;
    void warning(int id, const PARI::CParameterPtr& parameter) override;
    void warning(int id) override;

private:
    // "USP Error - <text>" or "USP Warning - <text>", then the parts that are given.
    static void report(bool isError, int id, const std::string* key, const char* info);
};

} // namespace SWC
