// A software update attempt in Setup, then the buttonhole calibration, on the machine booted in
// this process on the virtual clock, as its user takes them: the setup key (508), the menu's
// update button (20, 129, 90 x 50), the page's start button (115, 66, 90 x 50), which fails for
// want of an update image on the card ("Update failed!"), ESC (273, 196, 40 x 35); then the
// menu's maintenance button (118, 129), the cleaning page's next key (155, 196, 40 x 35) to the
// calibration sub-card, which enters CalibrationButtonhole and starts the calibration.
//
// The update attempt leaves nothing behind: the calibration's test states on the bus are its own,
// running then passed (1, 3) and never a failure, the card never shows "Calibration failed!", and
// the log gains no further "CServiceTestMaster: software update failed" line however often the
// calibration is visited. The update's own failure is logged once per attempt.
#include "tests/T52UserInterfaceTools.h"

#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "serialisation/TCS/CLogEntry.h"
#include "serialisation/TCSI/ITraceController.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace setupupdatethencalibration
{

// The service mode's test states on the bus, as the pages' state model gets them.
class CResponseRecorder : public MSBI::CMsgHandler
{
public:
    CResponseRecorder() { setSubscription(MSBI::CMsgSrcResponse::ID, true); }
    const char* getName() const override { return "UpdateThenCalibrationResponses"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        if (const auto* response = dynamic_cast<const MSBI::CMsgSrcResponse*>(&message))
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_states.push_back(response->getResponse());
        }
    }
    std::vector<int> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_states, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_states;
};

class SetupUpdateThenCalibrationRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override { m_responses.registerAtMsgBus(1); }
    void TearDown() override
    {
        if (m_responses.isRegistered())
            m_responses.unregisterFromMsgBus();
        CBootedUserInterfaceTest::TearDown();
    }

    // On the window thread: the setup page shown (-1: no setup window).
    int page()
    {
        UICKR7::CUIWinSetup* window = mainApp->getSetup()->getWindow();
        UIF::CUIFCardDeck* deck = window != nullptr ? window->getPageDeck() : nullptr;
        return deck != nullptr ? t52process::shownCardIndex(deck) : -1;
    }
    // On the window thread: the setup pages' test state (0 idle ... 3 passed, 4 failed).
    int state() { return mainApp->getSetup()->getWindow()->getModelState()->getTestState(); }

    // The machine's log entries that contain the text, as its log page lists them.
    static int logged(const std::string& text)
    {
        std::vector<TCS::CLogEntry*> entries;
        TCSI::ITraceController::getInstance()->logSnapshot(entries);
        int count = 0;
        for (TCS::CLogEntry* entry : entries)
        {
            if (entry != nullptr && entry->getText().find(text) != std::string::npos)
                ++count;
            delete entry;
        }
        return count;
    }

    // One touch, then the screen waited for.
    void touchFor(int x, int y, const std::function<bool()>& shown, const char* what, int ms = 3000)
    {
        touchScreen(x, y, 100);
        ASSERT_TRUE(settle(shown, ms)) << what << "; mode " << lastMode();
    }

    // The update attempt: the menu's update button, its start, "Update failed!", ESC to the menu.
    void attemptUpdate()
    {
        touchFor(
            65, 154, [&] { return page() == 8 && lastMode() == "3/131"; }, "the update page");
        touchFor(
            160, 91, [&] { return state() == 1; }, "the update runs");
        ASSERT_TRUE(settle([&] { return state() == 4; }, 5000)) << "Update failed!";
        touchFor(
            293, 213, [&] { return page() == 0 && lastMode() == "3/1"; }, "the menu");
    }

    // The calibration: the maintenance button, the next key, the run to its end; the states it
    // showed after idle, one entry per change, and the bus's states.
    void calibrate(std::vector<int>& shown, std::vector<int>& sent)
    {
        m_responses.take();
        touchFor(
            163, 154, [&] { return page() == 10; }, "the cleaning page");
        touchScreen(175, 213, 0);
        shown.clear();
        const auto watch = [&] {
            const int now = state();
            // Idle (0) until the start is taken: not a state the calibration shows.
            if (now != 0 && (shown.empty() || shown.back() != now))
                shown.push_back(now);
            return lastMode() == "3/90" && now == 3;
        };
        ASSERT_TRUE(settle(watch, 120000)) << "the calibration did not pass; mode " << lastMode();
        stepMs(3000);
        ASSERT_TRUE(settle(watch, 10));
        sent = m_responses.take();
        touchFor(
            293, 213, [&] { return page() == 0 && lastMode() == "3/1"; }, "the menu");
    }

    CResponseRecorder m_responses;
};

TEST_F(SetupUpdateThenCalibrationRoad, TheCalibrationAfterAFailedUpdateShowsOnlyItsOwnStates)
{
    const std::string updateLine = "CServiceTestMaster: software update failed";
    pressPanelKey(508, 0, 500);
    ASSERT_TRUE(settle([&] { return page() == 0; })) << "the setup menu; " << lastMode();
    const int before = logged(updateLine);

    attemptUpdate();
    EXPECT_EQ(m_responses.take(), (std::vector<int>{1, 4})) << "the update's own states";
    EXPECT_EQ(logged(updateLine), before + 1) << "the attempt's failure, once";

    // Visited twice: neither visit sees the update again.
    for (int visit = 1; visit <= 2; ++visit)
    {
        SCOPED_TRACE("calibration visit " + std::to_string(visit));
        std::vector<int> shown;
        std::vector<int> sent;
        calibrate(shown, sent);
        EXPECT_EQ(sent, (std::vector<int>{1, 3}));
        EXPECT_EQ(shown, (std::vector<int>{1, 3})) << "no \"Calibration failed!\" on the way";
        EXPECT_EQ(logged(updateLine), before + 1);
    }
}

} // namespace setupupdatethencalibration
