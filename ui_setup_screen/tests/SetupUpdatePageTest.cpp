// The setup window's software update page on the booted machine in Setup: opened from the main
// menu it enters UploadSoftware; its start button posts the bus's eStart from an idle or ended
// process and eStop while one runs; the state deck shows the state model's card as a test party
// on the bus answers (nothing, the hourglass twice, the OK sign, "Update failed!" in red); ESC
// returns to the menu without stopping anything, and the menu's entry into Setup resets both
// models. The machine itself answers a start: the card holds no update it can install, so the
// update fails.
//
// The golden text setup_update_page.txt is the page's table as the Part gives it, row by row
// (rectangles, names, styles, flags, bindings, looks); it was checked line by line against that
// table. The golden pictures were drawn on their first run and looked at: setup_update_idle the
// silver update button in the middle of the yellow wallpaper and the bar with ESC alone;
// setup_update_running the button cyan (the model highlighted while the process runs) with the
// small hourglass under it; setup_update_done the silver button with the OK sign under it;
// setup_update_failed the silver button over "Update failed!" in red. The plain style sheet
// draws the bar's delimiter dark grey and ESC silver.
#include "SetupProcessPageFixture.h"

#include <filesystem>
#include <fstream>

namespace setupwindowtest::updatepage
{

// The page's rows: the start button, the state deck, ESC.
constexpr int StartRow = 2;
constexpr int StateDeckRow = 3;
constexpr int UpdateEscRow = 14;

class SetupPageUpdate : public CSetupProcessPageTest
{
protected:
    void pressStart()
    {
        press([&] { return pageRow(8, StartRow); });
    }
    int stateCard() { return shownOfPage(8, StateDeckRow); }
};

TEST_F(SetupPageUpdate, TheTreeIsThePagesTable)
{
    expectPageDump(8, "setup_update_page");
}

// The start button steps its model with wrap: from 0 it asks for the start, while the process
// runs or steps (the model reads 1) for the stop, after the end again for a start.
TEST_F(SetupPageUpdate, TheMenuOpensThePageAndTheStartButtonStartsAndStopsAsTheStateAnswers)
{
    recordRequests();
    openPage(8);
    EXPECT_EQ(pageShown(), 8);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 131"});
    ASSERT_TRUE(settle([&] { return lastMode() == "3/131"; }));
    EXPECT_EQ(stateCard(), 0);
    expectScreen("setup_update_idle");

    pressStart();
    EXPECT_EQ(commands->take(), std::vector<std::string>{"eStart"});
    respond(1);
    EXPECT_EQ(startStop(), 1.0F);
    EXPECT_EQ(stateCard(), 1);
    expectScreen("setup_update_running");
    pressStart();
    EXPECT_EQ(commands->take(), std::vector<std::string>{"eStop"});
    respond(2);
    pressStart();
    EXPECT_EQ(commands->take(), std::vector<std::string>{"eStop"});
    respond(3);
    EXPECT_EQ(startStop(), 0.0F);
    pressStart();
    EXPECT_EQ(commands->take(), std::vector<std::string>{"eStart"});
    EXPECT_EQ(requests(), std::vector<std::string>{});
}

// Each state value shows the card of its index; the pictures of the ended ones.
TEST_F(SetupPageUpdate, TheStateDeckShowsTheCardOfEachState)
{
    openPage(8);
    for (int value : {1, 2, 3, 4, 0, 4})
    {
        respond(value);
        EXPECT_EQ(stateCard(), value) << "state " << value;
        if (value == 3)
            expectScreen("setup_update_done");
    }
    expectScreen("setup_update_failed");
}

// The machine's own answer to the start: the hourglass, and within a few seconds "Update
// failed!", both without an update image on the card and with an image that the machine's trust
// list does not hold (the trace says which).
TEST_F(SetupPageUpdate, TheStartWithoutATrustedImageOnTheCardEndsInUpdateFailed)
{
    const std::filesystem::path image = m_machine.data() / "PC_CARD" / "AppData" / "t52update.img";
    for (const bool withImage : {false, true})
    {
        SCOPED_TRACE(withImage ? "an untrusted image" : "no image");
        if (withImage)
        {
            std::filesystem::create_directories(image.parent_path());
            std::ofstream(image, std::ios::binary) << "not a program of this machine";
        }
        openPage(8);
        ASSERT_TRUE(settle([&] { return lastMode() == "3/131"; }));
        pressStart();
        EXPECT_EQ(commands->take(), std::vector<std::string>{"eStart"});
        ASSERT_TRUE(settle([&] { return window->getModelState()->getTestState() == 1; }, 1000));
        EXPECT_EQ(stateCard(), 1);
        ASSERT_TRUE(settle([&] { return window->getModelState()->getTestState() == 4; }, 5000));
        EXPECT_EQ(stateCard(), 4);
        openPage(0);
        ASSERT_TRUE(settle([&] { return window->getModelState()->getTestState() == 0; }));
    }
}

// ESC while the process runs only shows the menu: no stop is sent. The menu's show action enters
// Setup again, which sets both models back to 0; the page shows its empty card when opened again.
TEST_F(SetupPageUpdate, EscLeavesARunningProcessAndEnteringSetupAgainResetsBothModels)
{
    openPage(8);
    respond(1);
    recordRequests();
    press([&] { return pageRow(8, UpdateEscRow); });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 1"});
    EXPECT_EQ(commands->take(), std::vector<std::string>{});
    ASSERT_TRUE(settle([&] { return window->getModelState()->getTestState() == 0; }));
    EXPECT_EQ(startStop(), 0.0F);

    openPage(8);
    EXPECT_EQ(stateCard(), 0);
    respond(4);
    openPage(0);
    ASSERT_TRUE(settle([&] { return window->getModelState()->getTestState() == 0; }));
}

} // namespace setupwindowtest::updatepage
