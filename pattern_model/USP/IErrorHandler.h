// Receiver of the pattern model's data problems: numbered errors and warnings, each with what
// the reporter knows (a parameter id, a parameter, a free text such as the element's path).
// Errors are numbered 1 to 57 (12 unused), warnings 1 to 11; the texts are the error table's.
// Programming errors never come here: they go to the assertion handler.
#pragma once

#include "parameters/PARI/CParameter.h"

namespace USP
{

class IErrorHandler
{
public:
    virtual ~IErrorHandler() = default;

    virtual void error(int id, const char* info) = 0;
    virtual void error(int id, int parameterId, const char* info) = 0;
    virtual void error(int id, int parameterId) = 0;
    // The parameter may be empty.
    virtual void error(int id, const PARI::CParameterPtr& parameter) = 0;
    virtual void error(int id) = 0;
    virtual void warning(int id, const char* info) = 0;
    virtual void warning(int id, int parameterId, const char* info) = 0;
    virtual void warning(int id, int parameterId) = 0;
    virtual void warning(int id, const PARI::CParameterPtr& parameter) = 0;
    virtual void warning(int id) = 0;
};

} // namespace USP
