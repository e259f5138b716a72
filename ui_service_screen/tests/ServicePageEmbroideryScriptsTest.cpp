// The shipped embroidery service tests (tools/servicescripts/make_embroidery_tests.py) run from
// their pages on the booted machine, one row per script, as the technician runs them: menu card
// 1 (as the main menu's "7" would show it), the page's tile, then the start key.
//
// The machine holds no embroidery module manager of its own, so the module is a peer on the
// module's messages that answers as the emulated module does: its state (calibrated), each move
// carried out at once and reported with the position it reached, and a hoop status (the large
// oval hoop) with the needle there and each axis sensor OK from SensorAt on. Without the peer no
// module takes the requests. What a row expects of the moves comes from the tool's constants:
// the axis checks step by 50 from the reference point, the sensor answering at 300 after six
// steps; the motor tests tour the field of 600 by 1000; the position tests visit 100, 250, 500,
// -100, -250, -500 and 0; the belt tests swing between 600 and 0 until stopped.
#include "ServiceWindowFixture.h"

#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMGetEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMMoveEbyModule.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CMsgCMDOutput.h"

#include <memory>

// Named apart: the unity build joins the page tests, whose tables share names.
namespace servicewindowtest::embroideryscripts
{

constexpr int32_t SensorAt = 300;
constexpr int32_t OvalHoop = 15;
constexpr uint16_t Calibrated = (1u << 9) | (1u << 10);

// The module: answers on its own thread, and records each position a move reached ("x,y").
class CModulePeer : public EMMI::CMsgEMMGetEbyModuleState::CMsgEMMGetEbyModuleStateReceiver,
                    public EMMI::CMsgEMMMoveEbyModule::CMsgEMMMoveEbyModuleReceiver,
                    public CLines
{
public:
    using EMMI::CMsgEMMGetEbyModuleState::CMsgEMMGetEbyModuleStateReceiver::receive;
    using EMMI::CMsgEMMMoveEbyModule::CMsgEMMMoveEbyModuleReceiver::receive;

    void receive(const EMMI::CMsgEMMGetEbyModuleState& request) override
    {
        m_state.send(true, Calibrated, 0, static_cast<int32_t>(request.getSerialNumber()));
    }
    void receive(const EMMI::CMsgEMMMoveEbyModule& request) override
    {
        if (request.getMoveIsRelative())
        {
            m_x += request.getXData();
            m_y += request.getYData();
        }
        else
        {
            m_x = request.getXData();
            m_y = request.getYData();
        }
        add(std::to_string(m_x) + "," + std::to_string(m_y));
        m_moved.send(true, m_x, m_y, request.getIndex(), false, 0,
                     static_cast<int32_t>(request.getSerialNumber()));
        m_hoop.send(OvalHoop, 0, m_x, m_y, m_x >= SensorAt, m_y >= SensorAt, 0, 0);
    }

private:
    int32_t m_x = 0;
    int32_t m_y = 0;
    EMMI::CMsgEMMEbyModuleState::CMsgEMMEbyModuleStateSender m_state;
    EMMI::CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedSender m_moved;
    EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusSender m_hoop;
};

// The scripts' output lines.
class COutputLog : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver, public CLines
{
public:
    void receive(const CMDI::CMsgCMDOutput& message) override { add(message.getText()); }
};

// A shipped test: its page, where its tile and start key lie, what its lines call it, the first
// positions the module reaches, and whether a stop ends it with a pass.
struct SScript
{
    const char* name;
    int subMode;
    int tileX;
    int tileY;
    int keyX;
    int keyY;
    const char* label;
    Lines moves;
    bool stopPasses;
};

std::ostream& operator<<(std::ostream& out, const SScript& script)
{
    return out << script.name;
}

const SScript Scripts[] = {
    {"InterfaceEmbroidery", 53, 12, 32, 132, 41, "Embroidery interface", {}, false},
    {"SensorEbyXAxis",
     115,
     132,
     32,
     132,
     41,
     "X-axis sensor",
     {"0,0", "50,0", "100,0", "150,0", "200,0", "250,0", "300,0"},
     false},
    {"SensorEbyYAxis",
     116,
     192,
     32,
     134,
     37,
     "Y-axis sensor",
     {"0,0", "0,50", "0,100", "0,150", "0,200", "0,250", "0,300"},
     false},
    {"TestEbyStepperMotors",
     117,
     252,
     32,
     132,
     41,
     "Embroidery motors",
     {"-600,-1000", "600,-1000", "600,1000", "-600,1000", "0,0"},
     false},
    {"TestEbyStepperMotorX",
     118,
     12,
     85,
     132,
     41,
     "Embroidery motor X",
     {"600,0", "-600,0", "0,0"},
     false},
    {"TestEbyStepperMotorY",
     119,
     73,
     85,
     132,
     41,
     "Embroidery motor Y",
     {"0,1000", "0,-1000", "0,0"},
     false},
    {"EbyAdjustBeltXTension",
     125,
     252,
     138,
     132,
     41,
     "Belt-X tension",
     {"600,0", "0,0", "600,0", "0,0"},
     true},
    {"EbyAdjustBeltYTension",
     126,
     192,
     138,
     132,
     41,
     "Belt-Y tension",
     {"0,600", "0,0", "0,600", "0,0"},
     true},
    {"EbyPositionTestX",
     127,
     132,
     138,
     132,
     41,
     "Position test X",
     {"0,0", "100,0", "250,0", "500,0", "-100,0", "-250,0", "-500,0", "0,0"},
     false},
    {"EbyPositionTestY",
     128,
     73,
     138,
     132,
     41,
     "Position test Y",
     {"0,0", "0,100", "0,250", "0,500", "0,-100", "0,-250", "0,-500", "0,0"},
     false},
};

class ServicePageEmbroideryScripts : public CServiceWindowTest,
                                     public ::testing::WithParamInterface<SScript>
{
protected:
    // Each case opens its page from the menu of Service/Idle, where SetUp puts the screen.
    bool sharesBoot() const override { return true; }

    void onBooted() override
    {
        CServiceWindowTest::onBooted();
        onPeer([this] { m_output = std::make_unique<COutputLog>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_moduleThread)
            m_moduleThread->run([this] { m_module.reset(); });
        m_moduleThread.reset();
        if (m_output)
            onPeer([this] { m_output.reset(); });
        CServiceWindowTest::TearDown();
    }

    void attachModule()
    {
        m_moduleThread = std::make_unique<MSGITest::CTestThread>("EmbroideryModule", 5);
        m_moduleThread->run([this] { m_module = std::make_unique<CModulePeer>(); });
    }
    Lines moves() { return m_module ? m_module->take() : Lines{}; }
    Lines output() { return m_output->take(); }

    // The status text once the test no longer runs, stepping at most maxMs.
    std::string verdict(int maxMs)
    {
        const Layout::SPageKey page = Layout::testPage(GetParam().subMode);
        auto state = [&] {
            return onWinGet<std::string>([&] {
                UIF::CUIFWidget* status = statusOf(page);
                const char* text = status->getModel()->getTextProvider()->getText();
                const std::string shown = text != nullptr ? text : "";
                return shown == "Successful!" || shown == "Test failed!" ? shown : std::string();
            });
        };
        for (int ms = 0; ms < maxMs; ms += 10)
        {
            if (const std::string v = state(); !v.empty())
                return v;
            stepMs(10);
        }
        return state();
    }
    // The page's status text: the status line, or the status panel of 7e to 7g.
    UIF::CUIFWidget* statusOf(Layout::SPageKey page)
    {
        const int row = page.number == 53                          ? 6
                        : page.number == 115                       ? 7
                        : page.number >= 116 && page.number <= 119 ? 5
                                                                   : 7;
        return pageRow(page, row);
    }
    void openAndStart()
    {
        const SScript& script = GetParam();
        showMenuCard(1);
        touch(script.tileX + 27, script.tileY + 25);
        ASSERT_TRUE(waitForSubMode(script.subMode));
        touch(script.keyX + 27, script.keyY + 25);
        ASSERT_EQ(srcCommands.take(), Lines{"eStart"});
    }

private:
    std::unique_ptr<MSGITest::CTestThread> m_moduleThread;
    std::unique_ptr<CModulePeer> m_module;
    std::unique_ptr<COutputLog> m_output;
};

// With the module attached the test drives it as it says and passes (the belt tests once
// stopped).
TEST_P(ServicePageEmbroideryScripts, WithTheModuleItMovesAsItSaysAndPasses)
{
    const SScript& script = GetParam();
    attachModule();
    openAndStart();
    if (script.stopPasses)
    {
        stepMs(1400);
        touch(script.keyX + 27, script.keyY + 25);
    }
    EXPECT_EQ(verdict(15000), "Successful!") << ::testing::PrintToString(output());
    Lines reached = moves();
    if (script.stopPasses)
    {
        ASSERT_GE(reached.size(), script.moves.size()) << ::testing::PrintToString(reached);
        EXPECT_EQ(reached.back(), "0,0");
        reached.resize(script.moves.size());
    }
    EXPECT_EQ(reached, script.moves);
}

// Without the module the test says so and fails.
TEST_P(ServicePageEmbroideryScripts, WithoutTheModuleItFailsSayingSo)
{
    openAndStart();
    EXPECT_EQ(verdict(3000), "Test failed!");
    const Lines lines = output();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::string(GetParam().label) + ": no module");
}

// Stopped while it moves the module, the test ends within 200 ms: the belt tests pass, the others
// fail.
TEST_P(ServicePageEmbroideryScripts, AStopEndsItWithin200Ms)
{
    const SScript& script = GetParam();
    attachModule();
    openAndStart();
    if (script.moves.empty())
    {
        // The interface test moves nothing: it has passed before a stop could reach it.
        EXPECT_EQ(verdict(200), "Successful!");
        return;
    }
    stepMs(350);
    touch(script.keyX + 27, script.keyY + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStop"});
    EXPECT_EQ(verdict(150), script.stopPasses ? "Successful!" : "Test failed!");
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageEmbroideryScripts, ::testing::ValuesIn(Scripts),
                         [](const ::testing::TestParamInfo<SScript>& info) {
                             return std::string(info.param.name);
                         });

} // namespace servicewindowtest::embroideryscripts
