// The built-in English texts of the pattern model's errors and warnings, filled once when the
// table is made and never changed afterwards, so the references it hands out stay valid and
// unchanged while it lives. A singleton.
#pragma once

#include "pattern_model/USP/IErrorTable.h"

#include <map>
#include <string>

namespace USP
{

class CDefaultErrorTable : public IErrorTable
{
public:
    static void create();
    static CDefaultErrorTable* getInstance();
    static void destroy();

    // The process-wide texts of ids that are not in a table; they live until the program ends.
    static const std::string& unknownErrorText();
    static const std::string& unknownWarningText();

    CDefaultErrorTable() = default;

    const std::string& getErrorText(int id) const override;
    const std::string& getWarningText(int id) const override;

    // An id already present keeps its first text.
    void addError(int id, const std::string& text);
    void addWarning(int id, const std::string& text);
    void initializeTexts();

    std::size_t getErrorCount() const { return m_errors.size(); }
    std::size_t getWarningCount() const { return m_warnings.size(); }

private:
    std::map<int, std::string> m_errors;
    std::map<int, std::string> m_warnings;

    static CDefaultErrorTable* s_instance;
};

} // namespace USP
