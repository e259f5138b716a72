// Fixture of the command package's tests: the framework on the virtual clock with messaging
// started (the command timeouts are message timers), a statechart thread for the scripts, the
// structural commands registered, and a scripted child command CCmdTestStep whose outcomes
// a script gives as a list ("F,S,F": fail, succeed, fail; "W" never ends by itself).
#pragma once

#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/CMyTimerFactory.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CMDIRegistration.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace CMDITest
{

// What the scripts did, in order.
class CLog
{
public:
    static void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines().push_back(line);
    }
    static std::string take()
    {
        std::lock_guard<std::mutex> lock(mutex());
        std::string joined;
        for (const std::string& line : lines())
            joined += (joined.empty() ? "" : " ") + line;
        lines().clear();
        return joined;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> l;
        return l;
    }
};

// Logs "Name" at each execution, then takes the next of its "Outcomes" (the last one repeats).
// "Sets" names a variable it sets to "Value" first; "Value" may be bound by ALIAS.
class CCmdTestStep : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdTestStep)

public:
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Name", m_name);
        SERI::declareOptional(context, "Outcomes", m_outcomes, std::string("S"));
        SERI::declareOptional(context, "Value", m_value, 0.0);
        SERI::declareOptional(context, "Sets", m_sets, std::string());
    }

protected:
    void doPrepare() override { m_next = 0; }
    void doExecute() override
    {
        CLog::add(m_name);
        if (!m_sets.empty())
            getSession()->getVariableContext(true)->setVariable(m_sets, m_value);
        const std::string outcome = nextOutcome();
        if (outcome == "S")
            notifySuccessful();
        else if (outcome == "F")
            notifyFailed();
    }

private:
    std::string nextOutcome()
    {
        std::vector<std::string> items;
        size_t start = 0;
        for (size_t comma; (comma = m_outcomes.find(',', start)) != std::string::npos;
             start = comma + 1)
            items.push_back(m_outcomes.substr(start, comma - start));
        items.push_back(m_outcomes.substr(start));
        const std::string& item = items[std::min(m_next, items.size() - 1)];
        ++m_next;
        return item;
    }

    std::string m_name;
    std::string m_outcomes = "S";
    double m_value = 0.0;
    std::string m_sets;
    size_t m_next = 0;
};

class CResult : public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    void scriptFailed() override { CLog::add("=F"); }
    void scriptSuccessful() override { CLog::add("=S"); }
};

// A script of commands in the XML object format inside its "OBJECT" frame.
inline std::string script(const std::string& commands, int count)
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"" + std::to_string(count) + "\">" +
           commands + "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

inline std::string element(const std::string& type, const std::string& body)
{
    return "<Element TYPE=\"" + type + "\">" + body + "</Element>";
}

inline std::string step(const std::string& name, const std::string& outcomes = "S")
{
    return element("CCmdTestStep",
                   "<Name>\"" + name + "\"</Name><Outcomes>\"" + outcomes + "\"</Outcomes>");
}

inline std::string wait(int32_t ms)
{
    return element("CCmdWait", "<TimeoutMs>" + std::to_string(ms) + "</TimeoutMs>");
}

inline std::string boundStep(const std::string& name, const std::string& alias)
{
    return element("CCmdTestStep", "<Name>\"" + name + "\"</Name><Value ALIAS=\"" + alias + "\"/>");
}

// Includes the script file at the path (backslashes written escaped, as the XML form wants).
inline std::string fromFile(const std::string& path)
{
    std::string escaped;
    for (char c : path)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return element("CCmdFromFile", "<FileName>\"" + escaped + "\"</FileName>");
}

inline std::string setter(const std::string& name, const std::string& variable)
{
    return element("CCmdTestStep", "<Name>\"" + name + "\"</Name><Value>2</Value><Sets>\"" +
                                       variable + "\"</Sets>");
}

// The format errors reported in this process, each the name the report gives (the element
// where a stream went wrong, or the text of a refusal). The recorder is installed at the first
// call and stays: a process has one.
inline std::vector<std::string>& formatReports()
{
    static std::vector<std::string> recorded;
    static std::once_flag installed;
    std::call_once(installed, [] {
        SERI::setFormatErrorReporter(
            [](int, const char* name) { recorded.push_back(name != nullptr ? name : ""); });
    });
    return recorded;
}

class CMDIFixture : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        (void)MSGI::CMyTimerFactory::getInstance();
        MSGITest::CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        CMDI::registerCommandCreators();
        CCmdTestStep::registerClass();
        m_thread = std::make_unique<MSGITest::CTestThread>("Script", 10);
        CLog::take();
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        m_thread.reset();
        MSGITest::CMessagingFixture::TearDown();
    }

    // Makes an executer on the script thread, loads the text and starts it (terminating when
    // done). Returns the executer, or null when the load failed.
    CMDI::CCmdExecuter* start(const std::string& text, CResult* result = nullptr)
    {
        CMDI::CCmdExecuter* executer = nullptr;
        m_thread->run([&] {
            executer = new CMDI::CCmdExecuter(m_thread->get());
            if (executer->loadFromString(text))
                executer->execute(result != nullptr ? result : &m_result, true);
            else
            {
                executer->terminate();
                executer = nullptr;
            }
        });
        return executer;
    }

    // Runs a script to its end (no timers in it) and answers the log.
    std::string run(const std::string& text)
    {
        if (start(text) == nullptr)
            return "load failed";
        OXF::waitAllIdle();
        return CLog::take();
    }

    // Loads the script file at the path on the script thread and runs it to its end.
    std::string runFile(const std::string& path)
    {
        bool loaded = false;
        m_thread->run([&] {
            auto* executer = new CMDI::CCmdExecuter(m_thread->get());
            loaded = executer->load(path.c_str());
            if (loaded)
                executer->execute(&m_result, true);
            else
                executer->terminate();
        });
        OXF::waitAllIdle();
        return loaded ? CLog::take() : "load failed";
    }

    std::unique_ptr<MSGITest::CTestThread> m_thread;
    CResult m_result;
};

} // namespace CMDITest
