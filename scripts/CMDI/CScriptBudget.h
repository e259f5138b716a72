// The bounds of one script: the files it includes, the commands it holds and the bytes of
// script text read for it, its own file and every included file together. A script keeps what
// it loaded for as long as its session lives, so the budget is the session's (a context of
// it) and counts for the session's whole life; a load that fails gives back what it took.
//
// While a script file is read on a thread, a CLoad names that thread's budget: the command
// factory takes one command from it for every command it makes and makes none once the budget
// is spent, so a file far over the bound stops being read at the command that passes it, with
// the cost of the bound and not of the file. A load also stops at its next command once the
// machine is asked to terminate (the stop query the start-up installs), and so does the whole
// read of its file before any command is made, at its next piece: a large script never holds
// up the machine's end.
//
// A script is taken whole or not at all: the first refusal is the script's (said once, naming
// the file and the bound; a stop is not a fault of the script and is not said), every later
// load of it is refused without a word, and what the reader of a refused load would say about
// the rest of its file is not said either. The executer runs no command of a refused script.
// Lives on the session's thread.
#pragma once

#include "scripts/CMDI/ICmdContext.h"
#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <cstdint>
#include <optional>
#include <string>

namespace CMDI
{

class CCmdSession;

class CScriptBudget : public ICmdContext
{
public:
    // Files one script loads through its includes.
    static constexpr uint32_t MAX_FILES = 256;
    // Commands one script holds, its includes' commands counted.
    static constexpr uint32_t MAX_COMMANDS = 20000;
    // Bytes of script text read for one script, its includes counted: as much as one file may
    // have (the whole-file limit of the object file reader).
    static constexpr uint32_t MAX_BYTES = 64u << 20;

    // Answers whether loads are to stop now (the machine is terminating).
    using StopQuery = bool (*)();

    // The session's budget, made at the first call.
    static CScriptBudget& of(CCmdSession& session);

    // Installs the query asked before every command a load makes; null asks nothing. Any
    // thread; installed by the start-up before any script is read.
    static void setStopQuery(StopQuery query);
    // Whether the installed query answers that loads are to stop.
    static bool loadsStopped();

    // One file being read for the budget's script on the calling thread, from construction to
    // commit or destruction. A load not committed gives back the commands it took.
    class CLoad
    {
    public:
        // name: the file as the script names it, for the refusal.
        CLoad(CScriptBudget& budget, std::string name);
        ~CLoad();
        CLoad(const CLoad&) = delete;
        CLoad& operator=(const CLoad&) = delete;

        // False, with the refusal set, when the script already holds MAX_FILES files.
        bool takeFile();
        // Keeps what the load took, its bytes counted; false, with the refusal set and
        // nothing kept, when the bytes pass the bound.
        bool commit(uint32_t bytes);
        // Why the load was refused ("... holds more than 20000 commands"); empty when it was
        // not (a file that cannot be read is not refused by the budget).
        const std::string& getRefusal() const { return m_refusal; }

    private:
        friend class CScriptBudget;

        // The load is refused (the script with it, unless it was refused before): said when
        // report is set and the script had no refusal yet; from now on the reader's own reports
        // of this file are not made.
        void refuse(const std::string& text, bool report);

        // The load is stopped because the machine is terminating, without a word.
        void stop();

        CScriptBudget& m_budget;
        std::string m_name;
        std::string m_refusal;
        std::optional<SERI::CQuietStreamErrors> m_quiet;
        uint32_t m_commands = 0;
        bool m_file = false;
        bool m_committed = false;
        CLoad* m_outer;
        // The whole read of the load's file stops with the load.
        SERI::CBufferedFileReader::CWholeReadStop m_readStop;
    };

    // Takes one command for the load under way on the calling thread; true when no load is
    // under way. False when the budget is spent or the machine is terminating: the caller
    // makes no command, and the load knows why.
    static bool takeCommand();

    // Refuses the script for a fault of its include tree found outside a load (a file that
    // includes itself, a chain too deep): the first refusal is kept and reported as a load's is.
    void refuseScript(const std::string& text);

    // Whether a load of the script was refused (or stopped): none of it may run.
    bool isRefused() const { return !m_refusal.empty(); }
    // The script's first refusal; empty when there was none.
    const std::string& getRefusal() const { return m_refusal; }

    uint32_t getFiles() const { return m_files; }
    uint32_t getCommands() const { return m_commands; }
    uint32_t getBytes() const { return m_bytes; }

private:
    // The query of the loads' whole reads: true, with the innermost load stopped, once loads
    // are to stop.
    static bool stopsRead();

    uint32_t m_files = 0;
    uint32_t m_commands = 0;
    uint32_t m_bytes = 0;
    std::string m_refusal;
};

} // namespace CMDI
