// The pattern package's one error manager (a singleton). Elements, processor, editor and
// packer report to it; it forwards every report unchanged to the application's handler when
// one is installed and drops it otherwise. Text look-ups go to the installed table: the text
// returned is the table's own, so it stays valid and unchanged while the table lives (the
// package releases the manager before the table); without a table the fallback text.
//
// No locks: the manager is wired before the model is used and released after its last use;
// reports come on the thread that works on the element tree.
#pragma once

#include "pattern_model/USP/IErrorManager.h"

namespace USP
{

class CErrorManager : public IErrorManager
{
public:
    static void create();
    static CErrorManager* getInstance();
    static void destroy();

    CErrorManager() = default;
    CErrorManager(const CErrorManager&) = delete;
    CErrorManager& operator=(const CErrorManager&) = delete;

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

    const std::string& getErrorText(int id) override;
    IErrorTable* getErrorTable() override { return m_table; }
    const std::string& getWarningText(int id) override;
    void setErrorHandler(IErrorHandler* handler) override { m_handler = handler; }
    void setErrorTable(IErrorTable* table) override { m_table = table; }

    IErrorHandler* getErrorHandler() const { return m_handler; }

private:
    IErrorHandler* m_handler = nullptr;
    IErrorTable* m_table = nullptr;

    static CErrorManager* s_instance;
};

} // namespace USP
