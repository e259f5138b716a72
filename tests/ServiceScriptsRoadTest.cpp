// The shipped service scripts turn the main motor of the emulated machine, booted in this
// process on the virtual clock in a fresh copy of the data folder. TestMainMotor runs the motor
// at 300 rpm for 3 s and ends successfully; TestDurationRun, started by the service script
// runner as the service page starts it, runs the motor with a line a second until the page's
// stop, and the test responses reach the bus through the bridge as MsgSrcResponse (what the
// page's state model reads). Both wait for the upper shaft security, which the test arms as the
// panel does for a start key. The motor's speed is read from the emulator's output "aoMainMotor".
#include "platform/oxf/OXF.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/ERunModes.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "tests/RoadTestSupport.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// The script output of every session, "<session>: <text>".
class COutputLog : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(message.getText());
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

// The test responses on the bus, as the page's state model gets them.
class CResponseRecorder : public MSBI::CMsgHandler
{
public:
    CResponseRecorder() { setSubscription(MSBI::CMsgSrcResponse::ID, true); }
    const char* getName() const override { return "ResponseRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        if (auto* response = dynamic_cast<MSBI::CMsgSrcResponse*>(&message))
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_responses.push_back(response->getResponse());
        }
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_responses, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_responses;
};

// What a test plays with on the probe thread: the script output of every session.
struct CScriptProbe
{
    COutputLog output;
};

class ServiceScriptsRoad : public t52road::CProbedMachineTest<CScriptProbe>
{
protected:
    void SetUp() override
    {
        CProbedMachineTest::SetUp();
        m_responses.registerAtMsgBus(1);
        OXF::waitAllIdle();
        // What the boot's scripts wrote (the sewing controller's shaft control stopping).
        if (m_probe)
            m_probe->output.take();
    }

    void TearDown() override
    {
        if (m_responses.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            m_responses.unregisterFromMsgBus();
        CProbedMachineTest::TearDown();
    }

    static double motorSpeed() { return t52road::graph("aoMainMotor"); }

    void stepMs(uint32_t ms)
    {
        OXF::stepMs(ms);
        OXF::waitAllIdle();
    }

    Lines takeOutput() { return m_probe->output.take(); }

    CResponseRecorder m_responses;
};

TEST(ServiceScriptsFiles, TheMotorScriptsAreWellFormedXml)
{
    const char* source = std::getenv("T52_SOURCE_DIR");
    const std::string folder =
        std::string(source != nullptr ? source : ".") + "/data/servicescriptsstandard/";
    for (const char* name : {"TestMainMotor.xml", "TestDurationRun.xml"})
        EXPECT_EQ(0, std::system(("xmllint --noout '" + folder + name + "'").c_str())) << name;
}

TEST_F(ServiceScriptsRoad, TheMainMotorTestTurnsTheMotorForThreeSecondsAndSucceeds)
{
    t52road::CScriptOutcome outcome;
    m_thread->run([&] {
        auto* executer = new CMDI::CCmdExecuter(m_thread->get());
        ASSERT_TRUE(executer->load("servicescriptsstandard.zip|TestMainMotor.xml"));
        executer->execute(&outcome, true);
    });
    // The script waits for the operator's start key, which arms the upper shaft security.
    ASSERT_TRUE(t52road::armSecurity(*m_thread));
    stepMs(1000);
    EXPECT_GT(motorSpeed(), 0.0);
    EXPECT_EQ(
        (Lines{"Main motor test: starting at 300 rpm", "Main motor test: running at 300 rpm"}),
        takeOutput());
    stepMs(1500);
    EXPECT_GT(motorSpeed(), 0.0);
    EXPECT_EQ(0, outcome.outcome.load());
    stepMs(1000);
    EXPECT_EQ(1, outcome.outcome.load());
    EXPECT_EQ((Lines{"Main motor test: stopping", "Main motor test: stopped"}), takeOutput());
    EXPECT_EQ(0.0, motorSpeed());
}

TEST_F(ServiceScriptsRoad, TheDurationRunTurnsTheMotorUntilThePageStopsIt)
{
    UICSrc::CUICSrcScriptRunner* runner = nullptr;
    m_thread->run([&] {
        runner = new UICSrc::CUICSrcScriptRunner();
        runner->addRef();
    });
    const auto shown = [&] {
        std::string text;
        m_thread->run([&] { text = runner->getTextProvider()->getText(); });
        return text;
    };
    const auto command = [&](int32_t code) {
        m_thread->run([&] { runner->run(SYMI::Service, SYMI::TestDurationRun, code); });
        OXF::waitAllIdle();
    };

    command(0);
    EXPECT_EQ(std::vector<int32_t>{1}, m_responses.take());
    ASSERT_TRUE(t52road::armSecurity(*m_thread));
    stepMs(2500);
    EXPECT_EQ("Duration run: running at 300 rpm", shown());
    EXPECT_GT(motorSpeed(), 0.0);
    // A line a second: the first at the start, then one after each second.
    EXPECT_EQ(Lines(3, "Duration run: running at 300 rpm"), takeOutput());

    command(2);
    stepMs(500);
    EXPECT_EQ("Successful!", shown());
    EXPECT_EQ(std::vector<int32_t>{3}, m_responses.take());
    EXPECT_EQ((Lines{"Duration run: stopping", "Duration run: stopped"}), takeOutput());
    stepMs(500);
    EXPECT_EQ(0.0, motorSpeed());
    m_thread->run([&] { runner->release(); });
}

} // namespace
