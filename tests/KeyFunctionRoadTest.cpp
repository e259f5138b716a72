// Panel keys become machine functions in the running machine: a panel key bus message passes the
// real key input control and reaches, through the key code map loaded from the machine's store,
// the callbacks of a key code handler on a thread of its own; and a script waits for a function
// with the key code map's command. Booted in this process by the start-up routine on the virtual
// clock, in a fresh copy of the data folder.
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/VFM/CKeyCodeMap.h"
#include "machine_control/VFM/IVirtualFunctionCB.h"
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{

class CLines
{
public:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class CFunction : public VFM::IVirtualFunctionCB
{
public:
    CFunction(std::string name, CLines& lines) : m_name(std::move(name)), m_lines(lines) {}
    void onVirtualFunctionCalled() override { m_lines.add(m_name); }
    int getFunctionState() const override { return 0; }
    void setFunctionState(int) override {}

private:
    std::string m_name;
    CLines& m_lines;
};

class CScriptEnd : public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    explicit CScriptEnd(CLines& lines) : m_lines(lines) {}
    void scriptFailed() override { m_lines.add("script failed"); }
    void scriptSuccessful() override { m_lines.add("script successful"); }

private:
    CLines& m_lines;
};

class KeyFunctionRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CBootedMachineTest::SetUp());
        m_owner = std::make_unique<MSGITest::CTestThread>("KeyOwner", 12);
        THM::CThreadMGR::getInstance()->registerThread(m_owner->get(), "KeyOwner");
        m_owner->run([this] {
            m_handler = std::make_unique<VFM::CKeyCodeHandler>(m_owner->get());
            ASSERT_TRUE(m_handler->startBehavior());
        });
    }
    void TearDown() override
    {
        m_owner->run([this] { m_handler.reset(); });
        m_owner.reset();
        CBootedMachineTest::TearDown();
    }

    void press(int32_t key)
    {
        MSBI::IMsgBusMGR::findMsgBus()->sendMsg(new MSBI::CMsgSimKeyPressed(key));
        OXF::waitAllIdle();
    }
    void release(int32_t key)
    {
        MSBI::IMsgBusMGR::findMsgBus()->sendMsg(new MSBI::CMsgSimKeyReleased(key));
        OXF::waitAllIdle();
    }

    CLines m_lines;
    std::unique_ptr<MSGITest::CTestThread> m_owner;
    std::unique_ptr<VFM::CKeyCodeHandler> m_handler;
};

TEST_F(KeyFunctionRoad, PanelKeysStartTheFunctionsTheStoredMapGivesThem)
{
    CFunction start("start", m_lines);
    CFunction stop("stop", m_lines);
    CFunction chain("function chain", m_lines);
    m_owner->run([&] {
        m_handler->registerVirtualFunctionCB(32, &start);
        m_handler->registerVirtualFunctionCB(33, &stop);
        m_handler->registerVirtualFunctionCB(42, &chain);
    });
    press(6);
    release(6);
    press(4);
    release(4);
    press(7);
    release(7);
    EXPECT_EQ(m_lines.take(), (std::vector<std::string>{"start", "stop", "function chain"}));
    m_owner->run([&] {
        m_handler->unregisterVirtualFunctionCB(42, &chain);
        m_handler->unregisterVirtualFunctionCB(33, &stop);
        m_handler->unregisterVirtualFunctionCB(32, &start);
    });
}

TEST_F(KeyFunctionRoad, AScriptWaitsForTheBackSteppingKey)
{
    CScriptEnd end(m_lines);
    m_owner->run([&] {
        auto* executer = new CMDI::CCmdExecuter(m_owner->get());
        ASSERT_TRUE(executer->loadFromString(
            "<OBJECT><CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
            "<Element TYPE=\"CCmdVFMCheckFunction\"><TimeoutMs>5000</TimeoutMs>"
            "<FunctionId>3</FunctionId></Element></Commands></CCmdComposite></OBJECT>"));
        executer->execute(&end, true);
    });
    OXF::waitAllIdle();
    press(9);
    EXPECT_EQ(m_lines.take(), std::vector<std::string>{}) << "function 3 is the release";
    release(9);
    EXPECT_EQ(m_lines.take(), std::vector<std::string>{"script successful"});
}

} // namespace
