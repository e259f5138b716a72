// The service sub-application's road on the machine booted in this process on the virtual clock,
// in a fresh copy of the data folder: a script changes the system mode to Service (Idle, which
// brings up the service screen) and then to the sub-mode TestDurationRun; the service
// sub-application points its sewing control at the duration run's stitches and the first one is
// loaded (the load request is recorded on the bus); Start on the page's start/stop model runs the
// shipped duration-run script through the sub-application's script runner, and Stop ends it as
// passed. The script turns the main motor, so the test arms the upper shaft security as the
// operator's start key does.
#include "tests/RoadTestSupport.h"
#include "tests/T52UserInterfaceTools.h"

#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace servicesubapproad
{

using Lines = std::vector<std::string>;

// On the bus: "LoadNew" for each load request of the sewing control, "Response <n>" for each
// test response.
class CBusRecorder : public MSBI::CMsgHandler
{
public:
    CBusRecorder()
    {
        setSubscription(MSBI::CMsgSewLoadNewCombination::ID, true);
        setSubscription(MSBI::CMsgSrcResponse::ID, true);
    }
    const char* getName() const override { return "ServiceRoadRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override { message.dispatch(*this); }
    void handle(MSBI::CMsgSewLoadNewCombination&) override { add("LoadNew"); }
    void handle(MSBI::CMsgSrcResponse& m) override
    {
        add("Response " + std::to_string(m.getResponse()));
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }
    bool has(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::mutex m_mutex;
    Lines m_lines;
};

class ServiceSubAppRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("ServicePeer", 0);
        m_recorder.registerAtMsgBus(1);
        OXF::waitAllIdle();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_recorder.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            m_recorder.unregisterFromMsgBus();
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    void changeMode(const std::string& runMode, const std::string& subMode)
    {
        runScriptOn(*m_peer, modeChangeScript(runMode, subMode), 0);
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    CBusRecorder m_recorder;
};

TEST_F(ServiceSubAppRoad, TheDurationRunShowsItsStitchAndRunsItsScriptFromStartToStop)
{
    // From Sewing a service test would stay over the sewing screen: the service screen first.
    changeMode("Service", "Idle");
    UICKR7::CUISubAppService* service = mainApp->getService();
    ASSERT_TRUE(settle([&] { return mainApp->getCurrentSubApp() == service; }));
    stepMs(200);
    m_recorder.take(); // the sewing screen's stitch of the boot
    changeMode("Service", "TestDurationRun");
    ASSERT_TRUE(settle([&] { return service->getSubMode() == SYMI::TestDurationRun; }));
    UICSew::CUICSewControl* control = service->getControl();
    ASSERT_NE(control, nullptr);

    // The duration run's stitches, the first one selected and loaded.
    ASSERT_TRUE(settle([&] {
        return control->getStitchCategory() == UICSew::CUICSewControl::eSrcDurationRun &&
               m_recorder.has("LoadNew");
    }));
    onWin([&] {
        UICUtil::CUIStorageDeviceCatalog* stitches = control->getCatalogStitches();
        ASSERT_NE(stitches->getDeviceName(), nullptr);
        EXPECT_STREQ(stitches->getDeviceName(), "SrcDurationRunStitches");
        EXPECT_EQ(stitches->indexOfName("1.xml"), 0);
        ASSERT_FALSE(control->getCurrentEntry().isNull());
        EXPECT_EQ(control->getCurrentEntry()->getName(), "1.xml");
    });
    EXPECT_EQ(m_recorder.take(), Lines{"LoadNew"});

    // Start: the runner starts the sub-mode's script, which waits for the start key.
    UICSrc::CUICSrcModelStartStop* startStop = service->getModelStartStop();
    UICSrc::CUICSrcModelState* state = service->getModelState();
    onWin([&] { startStop->setValue(1.0F); });
    ASSERT_TRUE(settle([&] { return state->getTestState() == 1; }));
    ASSERT_TRUE(t52road::armSecurity(*m_peer));
    stepMs(1500);
    onWin([&] {
        EXPECT_TRUE(service->getScriptRunner()->isRunning());
        EXPECT_EQ(startStop->getValue(), 1.0F);
    });

    // Stop: the script stops the motor and passes.
    onWin([&] { startStop->setValue(0.0F); });
    ASSERT_TRUE(settle([&] { return state->getTestState() == 3; }));
    onWin([&] {
        EXPECT_FALSE(service->getScriptRunner()->isRunning());
        EXPECT_EQ(service->getScriptRunner()->getStatusText(), "Successful!");
    });
    EXPECT_EQ(m_recorder.take(), (Lines{"Response 1", "Response 3"}));
}

} // namespace servicesubapproad
