// Fixture of the parameter script command tests: the script fixture (virtual clock, messaging,
// a script thread) with the parameter commands registered, and the owner of a small parameter
// set on a thread of its own. The owner answers change requests of its keys as a public set
// does: the requested value becomes the TEMP value and the result is published.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/PARIRegistration.h"
#include "scripts/tests/CMDITestSupport.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace PARTest
{

using PARI::CParameter;
using PARI::CParameterPtr;
using PARI::CVariant;

// The variant of a command attribute: "ParamValue" with a type code and a value text; an
// empty type gives the empty variant, which the commands read as no value.
inline std::string variant(const std::string& name, int type = 0, const std::string& value = "")
{
    std::string body = "<VARIANT_TYPE>" + std::to_string(type) + "</VARIANT_TYPE>";
    if (type != 0)
        body += "<VARIANT_VALUE>" + value + "</VARIANT_VALUE>";
    return "<" + name + " TYPE=\"VARIANT\">" + body + "</" + name + ">";
}

inline std::string longValue(int32_t value, const std::string& name = "ParamValue")
{
    return variant(name, PARI::VT_LONG, std::to_string(value));
}

inline std::string text(const std::string& name, const std::string& value)
{
    return "<" + name + ">\"" + value + "\"</" + name + ">";
}

inline std::string number(const std::string& name, double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return "<" + name + ">" + buffer + "</" + name + ">";
}

inline std::string setVariable(const std::string& name, double value)
{
    return CMDITest::element("CCmdSetVariable", text("Name", name) + number("Value", value));
}

// A numeric or text value as a test compares it: "0"/"1", the long, the float by %g, the text.
inline std::string valueText(const CVariant* value)
{
    if (value == nullptr)
        return "none";
    char buffer[40] = "";
    switch (value->getType())
    {
    case PARI::VT_BOOL:
        return value->getBool() ? "1" : "0";
    case PARI::VT_LONG:
        return std::to_string(value->getLong());
    case PARI::VT_FLOAT:
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value->getFloat()));
        return buffer;
    case PARI::VT_STRING:
        return value->getString();
    default:
        return "";
    }
}

class COwner : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    explicit COwner(const std::vector<CParameter*>& parameters)
    {
        for (CParameter* parameter : parameters)
        {
            m_set.addSharedParameter(PARI::CParameterHandle(parameter));
            subscribe(parameter->getId(), true);
        }
    }

    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const CParameterPtr requested = message.getParameter();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(std::string(requested->getName()) + "=" +
                                 valueText(requested->getValue(PARI::TEMP, true)));
        }
        const CParameterPtr changed = m_set.setTempValueFrom(requested);
        if (!changed.isNull())
            m_publisher.send(changed);
    }

    void publishAll() { m_publisher.sendRwSet(m_set); }

    // The requests taken, as "KEY=value", in order; cleared by the call.
    std::vector<std::string> takeRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

private:
    PARI::CRwParamSet m_set;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_publisher;
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

class CParameterCommandFixture : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        PARI::registerMessageCreators();
        PARI::registerCommandCreators();
        m_ownerThread = std::make_unique<MSGITest::CTestThread>("Owner", 5);
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_owner != nullptr)
            m_ownerThread->run([this] { m_owner.reset(); });
        m_ownerThread.reset();
        CMDIFixture::TearDown();
    }

    // The owner of the given parameters, made on its thread; it publishes them once.
    COwner& makeOwner(const std::vector<CParameter*>& parameters)
    {
        m_ownerThread->run([&] {
            m_owner = std::make_unique<COwner>(parameters);
            m_owner->publishAll();
        });
        OXF::waitAllIdle();
        return *m_owner;
    }

    // Publishes a parameter from the owner's thread, as its owner would.
    void publish(CParameter* parameter)
    {
        const CParameterPtr held(parameter);
        m_ownerThread->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(held);
        });
        OXF::waitAllIdle();
    }

    void request(CParameter* parameter)
    {
        const CParameterPtr held(parameter);
        m_ownerThread->run([&] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            static_cast<void>(sender.send(held));
        });
        OXF::waitAllIdle();
    }

    // Runs the commands as one script to its end (no waiting left) and answers "=S" or "=F".
    std::string runCommands(const std::vector<std::string>& commands)
    {
        return run(scriptOf(commands));
    }

    // As runCommands, and fills the session variables named in wanted that exist at the end.
    std::string runCommands(const std::vector<std::string>& commands,
                            std::map<std::string, double>& values,
                            const std::vector<std::string>& wanted)
    {
        CMDI::CCmdExecuter* executer = startKept(scriptOf(commands));
        if (executer == nullptr)
            return "load failed";
        OXF::waitAllIdle();
        readVariables(executer, values, wanted);
        terminate(executer);
        return CMDITest::CLog::take();
    }

    // Starts a script whose executer stays until terminate, so its variables can be read.
    CMDI::CCmdExecuter* startKept(const std::string& text)
    {
        CMDI::CCmdExecuter* executer = nullptr;
        m_thread->run([&] {
            executer = new CMDI::CCmdExecuter(m_thread->get());
            if (executer->loadFromString(text))
                executer->execute(&m_result, false);
            else
            {
                executer->terminate();
                executer = nullptr;
            }
        });
        return executer;
    }

    void readVariables(CMDI::CCmdExecuter* executer, std::map<std::string, double>& values,
                       const std::vector<std::string>& wanted)
    {
        m_thread->run([&] {
            if (auto* variables = executer->getSession().getVariableContext(false))
            {
                for (const std::string& name : wanted)
                {
                    double value = 0.0;
                    if (variables->getVariable(name, value))
                        values[name] = value;
                }
            }
        });
    }

    void terminate(CMDI::CCmdExecuter* executer)
    {
        m_thread->run([&] { executer->terminate(); });
        OXF::waitAllIdle();
    }

    static std::string scriptOf(const std::vector<std::string>& commands)
    {
        std::string body;
        for (const std::string& command : commands)
            body += command;
        return CMDITest::script(body, static_cast<int>(commands.size()));
    }

    std::unique_ptr<MSGITest::CTestThread> m_ownerThread;
    std::unique_ptr<COwner> m_owner;
};

} // namespace PARTest
