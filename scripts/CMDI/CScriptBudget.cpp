/*
 * Counts what a session's script loads and turns the script down at the first bound it passes. A
 * load registers itself as the current one of its thread, which is how the static takeCommand and
 * stopsRead find it without a parameter. Files and commands are counted as they are taken and
 * given back by the destructor unless commit came first; bytes are counted only in commit. A
 * refusal is kept both in the load and in the budget, so it outlives the load and turns down the
 * next one.
 */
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
    // Read once into a local, so that the null test and the call use the same pointer even if
    // another thread installs a new query in between.
    StopQuery query = s_stopQuery.load();
    return query != nullptr && query();
}

CScriptBudget::CLoad::CLoad(CScriptBudget& budget, std::string name)
    : m_budget(budget), m_name(std::move(name)), m_outer(t_load), m_readStop(&stopsRead)
{
    // Loads on one thread form a stack through m_outer, so they must be destroyed in the reverse
    // order of their construction.
    t_load = this;
}

CScriptBudget::CLoad::~CLoad()
{
    t_load = m_outer;
    if (m_committed)
        return;
    // Only this load's own takes are undone: with 100 commands held, a load that took 5 and failed
    // leaves 100 again.
    m_budget.m_commands -= m_commands;
    if (m_file)
        --m_budget.m_files;
}

void CScriptBudget::CLoad::refuse(const std::string& text, bool report)
{
    if (m_refusal.empty())
        m_refusal = m_budget.m_refusal.empty() ? text : m_budget.m_refusal;
    if (m_budget.m_refusal.empty())
    {
        m_budget.m_refusal = text;
        // A refusal is a fault of the data: it reaches the exception manager like any other,
        // naming the file being read.
        if (report)
            SERI::reportFormatError(-1, text.c_str());
    }
    // Silenced only after the report above, which would otherwise be muted with the reader's own.
    // The test keeps a second refusal of the same load from silencing twice.
    if (!m_quiet)
        m_quiet.emplace();
}

void CScriptBudget::refuseScript(const std::string& text)
{
    if (!m_refusal.empty())
        return;
    m_refusal = text;
    SERI::reportFormatError(-1, text.c_str());
}

void CScriptBudget::CLoad::stop()
{
    // The machine is ending: nobody needs to hear about the script.
    refuse("script file " + m_name + " not read: the machine is terminating", false);
}

bool CScriptBudget::stopsRead()
{
    CLoad* load = t_load;
    if (load == nullptr || !loadsStopped())
        return false;
    load->stop();
    return true;
}

bool CScriptBudget::CLoad::takeFile()
{
    if (m_budget.isRefused())
        refuse(m_budget.m_refusal, false);
    else if (m_budget.m_files >= MAX_FILES)
        refuse("script file " + m_name + " refused: the script holds " + std::to_string(MAX_FILES) +
                   " files already, the most one script may include",
               true);
    if (!m_refusal.empty())
        return false;
    ++m_budget.m_files;
    m_file = true;
    return true;
}

bool CScriptBudget::CLoad::commit(uint32_t bytes)
{
    // Compared by subtraction because a 32-bit sum could wrap. The difference cannot, as m_bytes
    // grows only here and never passes MAX_BYTES: with 67108000 of 67108864 bytes held, 864 more
    // are taken and 865 refused.
    if (m_budget.isRefused())
        refuse(m_budget.m_refusal, false);
    else if (bytes > MAX_BYTES - m_budget.m_bytes)
        refuse("script file " + m_name + " refused: the script would hold " +
                   std::to_string(uint64_t(m_budget.m_bytes) + bytes) +
                   " bytes of script text, more than " + std::to_string(MAX_BYTES),
               true);
    if (!m_refusal.empty())
        return false;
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
    CScriptBudget& budget = load->m_budget;
    if (budget.isRefused())
        load->refuse(budget.m_refusal, false);
    else if (loadsStopped())
        load->stop();
    else if (budget.m_commands >= MAX_COMMANDS)
        load->refuse("script file " + load->m_name + " refused: the script would hold more than " +
                         std::to_string(MAX_COMMANDS) + " commands",
                     true);
    if (!load->m_refusal.empty())
        return false;
    // Both counters rise together, so the destructor can take the load's share back out of the
    // total. The 20000th command is still taken; the next finds the total at the bound.
    ++budget.m_commands;
    ++load->m_commands;
    return true;
}

} // namespace CMDI
