// Helpers of the parameter cache's tests: the framework on the virtual clock with messaging
// started and nothing published yet, a thread "WinThread" for the caches, adapters and models
// under test, and a parameter owner on a thread of its own that publishes parameters and records
// the change, save and clear requests that reach it.
#pragma once

#include "runtime/tests/MSGITestSupport.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CParameter.h"
#include "ui_framework/UIF/CUIFModelCB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace UICIParamTest
{

// A parameter of the id whose DEFAULT layer is def and, when given, TEMP value and static limits.
template <class T>
PARI::CParameterPtr makeParameter(int id, T def, std::optional<T> value = std::nullopt,
                                  std::optional<T> min = std::nullopt,
                                  std::optional<T> max = std::nullopt)
{
    auto variant = [](T v) { return new PARI::CVariant(v); };
    PARI::CParameterPtr parameter(new PARI::CParameter(
        id, variant(def), min ? variant(*min) : nullptr, max ? variant(*max) : nullptr));
    if (value)
        parameter->setTempValue(variant(*value));
    return parameter;
}

// What the owner received, one line each: "change <id> bool|long|string|float <value>", "save",
// "clear <layer>".
class COwner : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
               public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
               public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver
{
public:
    COwner() { PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribeAll(true); }

    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        std::string line = "change " + std::to_string(parameter->getId());
        if (value->isBool())
            line += std::string(" bool ") + (value->getBool() ? "true" : "false");
        else if (value->isLong())
            line += " long " + std::to_string(value->getLong());
        else if (value->isString())
            line += " string " + value->getString();
        else
            line += " float " + std::to_string(value->getFloat());
        add(line);
    }
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { add("save"); }
    void receive(const PARI::CMsgPARClearParameterLayer& message) override
    {
        add("clear " + std::to_string(message.getLayer()));
    }

    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> lines;
        lines.swap(m_lines);
        return lines;
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Counts the notifications of the models it observes.
struct CCountingObserver : UIF::CUIFModelCB
{
    void modelChanged(UIF::CUIFModel*) override { ++count; }
    int count = 0;
};

class CParamFixture : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        m_win = std::make_unique<MSGITest::CTestThread>("WinThread", 0);
        m_ownerThread = std::make_unique<MSGITest::CTestThread>("ParamOwner", 0);
        m_ownerThread->run([this] {
            m_owner = std::make_unique<COwner>();
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
        });
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        m_ownerThread->run([this] {
            m_publisher.reset();
            m_owner.reset();
        });
        m_ownerThread.reset();
        m_win.reset();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        MSGITest::CMessagingFixture::TearDown();
    }

    // Publishes as the parameter's owner and waits until every receiver has it.
    void publish(const PARI::CParameterPtr& parameter)
    {
        m_ownerThread->run([&] { m_publisher->send(parameter); });
        OXF::waitAllIdle();
    }

    // Runs on the window thread and waits until the requests it sent have arrived.
    void onWin(std::function<void()> fn)
    {
        m_win->run(std::move(fn));
        OXF::waitAllIdle();
    }

    std::vector<std::string> requests() { return m_owner->take(); }

private:
    std::unique_ptr<MSGITest::CTestThread> m_win;
    std::unique_ptr<MSGITest::CTestThread> m_ownerThread;
    std::unique_ptr<COwner> m_owner;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
};

} // namespace UICIParamTest
