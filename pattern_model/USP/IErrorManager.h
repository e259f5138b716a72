// The error handler every part of the pattern package reports to, which also answers the
// texts of the ids from its installed table.
#pragma once

#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IErrorTable.h"

#include <string>

namespace USP
{

class IErrorManager : public IErrorHandler
{
public:
    virtual const std::string& getErrorText(int id) = 0;
    virtual IErrorTable* getErrorTable() = 0;
    virtual const std::string& getWarningText(int id) = 0;
    // Null removes the handler; neither pointer is owned.
    virtual void setErrorHandler(IErrorHandler* handler) = 0;
    virtual void setErrorTable(IErrorTable* table) = 0;
};

} // namespace USP
