/*
 * Reads an autorun XML file, turns its two mode names into enum values and starts the script it
 * may name. load fills the attributes through serializeAttributes, so it has to come before
 * resolveModes and runScript, which work on what was read. runScript passes the text through
 * toMachineScriptPath and gives the resulting path to an executer. That executer is remembered in
 * s_running, which all instances share, until one of its callbacks or discardRunningScript clears
 * it.
 */
#include "machine_control/MAC/CMACAutorunner.h"

#include "machine_control/MAC/MACTraceZone.h"
#include "machine_control/MACI/MACIModeNames.h"
#include "persistence/PLA/CZIPImport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/Declare.h"

#include <utility>

namespace MAC
{

namespace
{

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// A relative path without drive letter, leading separator or ".." component.
bool isPlainRelativePath(const std::string& path)
{
    if (path.empty() || isSeparator(path.front()) || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // Each pass takes one component, so "a\..\b" is refused at its second one while "a..b" passes
    // as a single name.
    while (start <= path.size())
    {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

void CMACAutorunner::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "MainMode", m_mainMode);
    SERI::declare(context, "SubMode", m_subMode);
    SERI::declare(context, "Script", m_script);
}

bool CMACAutorunner::load(const std::string& fileName)
{
    m_fileName = fileName;
    SERI::CTextFileInput input(fileName, "", 2, false);
    if (!input.isOk())
        return false;
    input.readComplexType(*this);
    return input.isOk();
}

// Each output is written only when its own name was found, so the caller's value survives an
// unknown one. An empty main mode gives -1 and a false result, whereas an empty sub-mode counts as
// found.
bool CMACAutorunner::resolveModes(SYMI::ERunModes& runMode, SYMI::ESYMISubModes& subMode)
{
    const int32_t run =
        m_mainMode.empty() ? -1 : MACI::findRunMode(m_mainMode, SYMI::LAST_RUNMODE - 1);
    const int32_t sub = m_subMode.empty() ? int32_t(SYMI::Idle)
                                          : MACI::findSubMode(m_subMode, SYMI::LAST_SUBMODE - 1);
    if (run < 0)
        m_mainMode.clear();
    else
        runMode = static_cast<SYMI::ERunModes>(run);
    if (sub < 0)
        m_subMode.clear();
    else
        subMode = static_cast<SYMI::ESYMISubModes>(sub);
    return run >= 0 && sub >= 0;
}

bool CMACAutorunner::toMachineScriptPath(const std::string& script, std::string& loadPath)
{
    const size_t bar = script.find('|');
    if (bar == std::string::npos)
    {
        if (!isPlainRelativePath(script))
            return false;
        loadPath = "V:\\" + script;
        return true;
    }
    // The archive has to be a bare file name without folder or drive; an empty member or a second
    // bar is refused as well.
    const std::string archive = script.substr(0, bar);
    const std::string member = script.substr(bar + 1);
    if (archive.find_first_of("\\/:") != std::string::npos ||
        !PLA::CZIPImport::isImportable(archive) || member.find('|') != std::string::npos ||
        !isPlainRelativePath(member))
        return false;
    loadPath = script;
    return true;
}

namespace
{
// The autorun's script while it runs; touched on the machine controller's thread only.
class CRunningScript : public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    void scriptFailed() override { executer = nullptr; }
    void scriptSuccessful() override { executer = nullptr; }
    CMDI::CCmdExecuter* executer = nullptr;
};
CRunningScript s_running;
} // namespace

void CMACAutorunner::discardRunningScript()
{
    // The pointer is cleared before discard runs, so a repeated call finds nothing left to stop.
    if (CMDI::CCmdExecuter* executer = std::exchange(s_running.executer, nullptr))
        executer->discard();
}

bool CMACAutorunner::runScript()
{
    if (m_script.empty())
        return false;
    std::string path;
    if (!toMachineScriptPath(m_script, path))
    {
        traceError("CMACAutorunner: autorun file " + m_fileName + ": Script \"" + m_script +
                   "\" is not one of the machine's scripts and is not run");
        return false;
    }
    auto* executer = new CMDI::CCmdExecuter();
    // The card names the script, the machine supplies it: a script found only on the card is
    // not taken.
    if (!executer->load(path.c_str()))
    {
        executer->terminate();
        traceError("CMACAutorunner: autorun file " + m_fileName + ": Script \"" + m_script +
                   "\" is not in the machine's folders or a trusted archive and is not run");
        return false;
    }
    // Stored before execute: a script that ends inside that call clears the pointer through its
    // callback, and storing it afterwards would leave a stale one behind.
    s_running.executer = executer;
    executer->execute(&s_running, true);
    return true;
}

} // namespace MAC
