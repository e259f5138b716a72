#include "scripts/CMDI/CScriptBudget.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <atomic>

namespace CMDI
{

namespace
{
std::atomic<CScriptBudget::StopQuery> s_stopQuery{nullptr};
// The innermost load under way on this thread.
thread_local CScriptBudget::CLoad* t_load = nullptr;

// A refusal is a fault of the data: it reaches the exception manager like any other, naming
// the file being read.
void reportRefusal(std::string& out, const std::string& text)
{
    if (!out.empty())
        return;
    out = text;
    SERI::reportFormatError(-1, text.c_str());
}
} // namespace

CScriptBudget& CScriptBudget::of(CCmdSession& session)
{
    auto* budget = static_cast<CScriptBudget*>(session.findContext(typeid(CScriptBudget)));
    if (budget == nullptr)
    {
        budget = new CScriptBudget();
        session.addContext(budget);
    }
    return *budget;
}

void CScriptBudget::setStopQuery(StopQuery query)
{
    s_stopQuery.store(query);
}

bool CScriptBudget::loadsStopped()
{
    StopQuery query = s_stopQuery.load();
    return query != nullptr && query();
}

CScriptBudget::CLoad::CLoad(CScriptBudget& budget, std::string name)
    : m_budget(budget), m_name(std::move(name)), m_outer(t_load)
{
    t_load = this;
}

CScriptBudget::CLoad::~CLoad()
{
    t_load = m_outer;
    if (m_committed)
        return;
    m_budget.m_commands -= m_commands;
    if (m_file)
        --m_budget.m_files;
}

bool CScriptBudget::CLoad::takeFile()
{
    if (m_budget.m_files >= MAX_FILES)
    {
        reportRefusal(m_refusal, "script file " + m_name + " refused: the script holds " +
                                     std::to_string(MAX_FILES) +
                                     " files already, the most one script may include");
        return false;
    }
    ++m_budget.m_files;
    m_file = true;
    return true;
}

bool CScriptBudget::CLoad::commit(uint32_t bytes)
{
    if (bytes > MAX_BYTES - m_budget.m_bytes)
    {
        reportRefusal(m_refusal, "script file " + m_name + " refused: the script would hold " +
                                     std::to_string(uint64_t(m_budget.m_bytes) + bytes) +
                                     " bytes of script text, more than " +
                                     std::to_string(MAX_BYTES));
        return false;
    }
    m_budget.m_bytes += bytes;
    m_committed = true;
    return true;
}

bool CScriptBudget::takeCommand()
{
    CLoad* load = t_load;
    if (load == nullptr)
        return true;
    if (!load->m_refusal.empty())
        return false;
    if (loadsStopped())
    {
        // The machine is ending: nobody needs to hear about the script.
        load->m_refusal = "script file " + load->m_name + " not read: the machine is terminating";
        return false;
    }
    CScriptBudget& budget = load->m_budget;
    if (budget.m_commands >= MAX_COMMANDS)
    {
        reportRefusal(load->m_refusal, "script file " + load->m_name +
                                           " refused: the script would hold more than " +
                                           std::to_string(MAX_COMMANDS) + " commands");
        return false;
    }
    ++budget.m_commands;
    ++load->m_commands;
    return true;
}

} // namespace CMDI
