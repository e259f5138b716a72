// The page fixture itself, on the booted machine in Service: the test's parameter owner publishes
// a row no owner of the machine publishes and answers a widget's change request; a test archive
// made in the data folder is run by the sub-application's script runner when the page of its
// sub-mode starts its test, the command recorded on the bus; the technician's OK is recorded
// with the mode change the sub-application then asks for, and the screen is back on the menu
// card it came from. The pages of this window are still empty, so the test drives the window
// logic as a page's buttons would (the sub-mode button, the start tile, OK).
#include "ServiceWindowFixture.h"

#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"

namespace servicewindowtest
{

class ServiceWindowFixture : public CServiceWindowTest
{
protected:
    // No code of the machine publishes ZLT_DIRECTION before the stitch-regulator foot's sensor
    // test runs.
    std::vector<SParameterRow> pageParameters() const override
    {
        return {{PARI::ZLT_DIRECTION, SParameterRow::eFloat, 0.0F, 0.0F, 100.0F}};
    }

    std::string runnerText()
    {
        return onWinGet<std::string>([&] { return service->getScriptRunner()->getStatusText(); });
    }
};

TEST_F(ServiceWindowFixture, TheTestOwnerPublishesItsRowAndAnswersChangeRequests)
{
    ASSERT_TRUE(owner->owns(PARI::ZLT_DIRECTION));
    EXPECT_EQ(value(PARI::ZLT_DIRECTION), 0.0F);
    request(PARI::ZLT_DIRECTION, 12.5F);
    const std::vector<std::pair<int, float>> asked = owner->takeRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(static_cast<int>(PARI::ZLT_DIRECTION), 12.5F));
    EXPECT_EQ(value(PARI::ZLT_DIRECTION), 12.5F);
    publish(PARI::ZLT_DIRECTION, 3.0F);
    EXPECT_EQ(value(PARI::ZLT_DIRECTION), 3.0F);
}

TEST_F(ServiceWindowFixture, ATestArchiveRunsOnItsPageAndOKLeadsBackToTheMenuCard)
{
    archive("servicescriptsstandard.zip",
            {{"TestSteppingMotorNPX.xml",
              "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"2\">"
              "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level>"
              "<Text>\"needle stepper moved\"</Text></Element>"
              "<Element TYPE=\"CCmdWait\"><TimeoutMs>200</TimeoutMs></Element>"
              "</Commands></CCmdComposite>\r\n</OBJECT>\r\n"}});
    showMenuCard(11);
    ASSERT_TRUE(enterSubMode(68));
    EXPECT_EQ(testCard(), 68);

    onWin([&] { window->getModelStartStop()->setValue(1.0F); });
    ASSERT_TRUE(settle([&] { return service->getScriptRunner()->isRunning(); }));
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    ASSERT_TRUE(
        settle([&] { return service->getScriptRunner()->getStatusText() == "Successful!"; }));

    confirm(true);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(menuCard(), 11);
    EXPECT_EQ(runnerText(), "");
}

} // namespace servicewindowtest
