// Page 4l on the booted machine in Service: reached by tile "l" of "4 Signals", its deck draws
// the card of the optical presser-foot recognition's result (parameter 355) and keeps it over a
// value no card has, ESC hides while a test runs or steps, OK and ESC send the verdict and bring
// back "4 Signals"; and on the emulated machine the code of the foot the panel mounts reaches the
// page through the recognition.
//
// Expected cards, from the page's table: card n is the deck's card of user value n; card 7 has no
// yellow part and no light. The recognition's table maps the codes 0, 5, 6, 7, 8 to 1, 2, 3, 4, 5;
// the emulated feet carry codes 0 (the 5 mm foot, type 0), 5 (the 9 mm foot, type 1) and 8 (the
// foot "9XZ", type 2), so they show cards 1, 2 and 5.
//
// The pictures, checked by eye against the card table: the page with card 3 (the deck in the
// middle under the title, OK and ESC at the lower right), and each card alone: the violet patch
// at the top right and the sky-blue one at the lower left, 45 by 45 with black frames, the light
// bulb on the lit ones, the orange and sea-green stripes at the top left, the crimson stripe at
// the bottom, and the yellow bars and patches of the card's row.
#include "ServiceWindowFixture.h"

#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"

namespace servicewindowtest
{

class CServicePageOpticalFootTest : public CServiceWindowTest
{
protected:
    static constexpr int SubMode = 48;
    static constexpr int DeckRow = 5;

    void TearDown() override
    {
        if (window != nullptr && subMode() != SYMI::Idle)
        {
            confirm(false);
            stepMs(300);
        }
        CServiceWindowTest::TearDown();
    }
    // "4" of the main menu, then "l".
    void openPage()
    {
        touch(12 + 48, 84 + 23);
        ASSERT_EQ(menuCard(), 3);
        touch(72 + 27, 30 + 108 + 25);
        ASSERT_TRUE(waitForSubMode(SubMode));
    }
    // The user value of the card the deck shows (-1: none).
    int card()
    {
        return onWinGet<int>([&] {
            auto* deck =
                dynamic_cast<UIF::CUIFCardDeck*>(pageRow(Layout::testPage(SubMode), DeckRow));
            UIF::CUIFCardDeck::CCard* shown = deck != nullptr ? deck->getShownCard() : nullptr;
            return shown != nullptr ? static_cast<int>(shown->getWidget()->getUserValue()) : -1;
        });
    }
    bool visible(int row)
    {
        return onWinGet<bool>([&] { return pageRow(Layout::testPage(SubMode), row)->isVisible(); });
    }
    // An emulator item as the simulator panel sets it.
    void panelItem(const char* item, double value)
    {
        onPeer([&] {
            PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
            sender.send(item, value);
        });
    }
    // The foot mounted on the simulator panel, as its foot buttons set it.
    void mountFoot(double type) { panelItem("AttachedPresserFootType", type); }
    // The recognition's result as the test's owner publishes it, in place of the recognition,
    // which is silenced first: the 9 mm foot (code 5) under ambient light on both channels
    // reads as code 13, whose result the recognition drops, held for its two cycles.
    void result(float v)
    {
        bool owned = false;
        onPeer([&] { owned = owner->owns(PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED); });
        if (owned)
            publish(PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED, v);
        else
        {
            mountFoot(1);
            panelItem("LmsAmbientA", 1);
            panelItem("LmsAmbientB", 1);
            stepMs(2000);
            onPeer([&] {
                owner->own({PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED, SParameterRow::eInt, v, -10.0F,
                            15.0F},
                           true);
            });
            stepMs(50);
        }
    }
    void respond(int32_t response)
    {
        MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(new MSBI::CMsgSrcResponse(response));
        stepMs(50);
    }
};

class ServicePageOpticalFoot : public CServicePageOpticalFootTest
{
};

TEST_F(ServicePageOpticalFoot, TheDeckShowsTheCardOfTheResultAndKeepsItOverOthers)
{
    openPage();
    const struct
    {
        float published;
        int shown;
    } steps[] = {{3, 3}, {7, 7}, {3, 3}, {5, 5}, {0, 5}, {10, 5}, {9, 9}, {1, 1}, {-1, 1}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(::testing::Message() << "published " << step.published);
        result(step.published);
        EXPECT_EQ(value(PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED), step.published);
        EXPECT_EQ(card(), step.shown);
    }
    // Nothing but the parameter changes the card: no test starts, nothing is requested.
    EXPECT_EQ(srcCommands.take(), Lines{});
}

TEST_F(ServicePageOpticalFoot, TheTableOfThePageAndThePictureOfEveryCard)
{
    openPage();
    result(3);
    expectPageDump(Layout::testPage(SubMode), "service_page_4l");
    expectScreen("service_page_4l");
    for (int n = 1; n <= 9; ++n)
    {
        SCOPED_TRACE(n);
        result(static_cast<float>(n));
        ASSERT_EQ(card(), n);
        expectRegion("service_page_4l_card_" + std::to_string(n), 85, 49, 140, 140);
    }
}

TEST_F(ServicePageOpticalFoot, ESCHidesWhileATestRunsOrStepsAndOKNever)
{
    openPage();
    const struct
    {
        int32_t response;
        bool escShown;
    } responses[] = {{1, false}, {3, true}, {2, false}, {4, true}, {1, false}, {0, true}};
    for (const auto& r : responses)
    {
        SCOPED_TRACE(r.response);
        respond(r.response);
        EXPECT_EQ(visible(3), r.escShown);
        EXPECT_TRUE(visible(4));
    }
}

TEST_F(ServicePageOpticalFoot, OKAndESCSendTheVerdictAndBringBackTheSignalsMenu)
{
    for (const bool ok : {true, false})
    {
        SCOPED_TRACE(ok ? "OK" : "ESC");
        openPage();
        touch(ok ? 223 + 20 : 273 + 20, 196 + 17);
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
        EXPECT_EQ(modeMessages().take(),
                  (Lines{ok ? "confirmed OK" : "confirmed Cancelled", "change Service::Idle"}));
        EXPECT_EQ(rootCard(), 0);
        EXPECT_EQ(menuCard(), 3);
        showMenuCard(0);
    }
}

// The foot mounted on the simulator panel: the recognition reads its code in its cycles and
// publishes its result, which the page draws. The 9 mm foot follows the foot "9XZ": the panel
// takes any foot recognised after that one for the 9 mm foot.
TEST_F(ServicePageOpticalFoot, TheMountedFootsCodeReachesThePage)
{
    openPage();
    const struct
    {
        double type;
        int shown;
    } feet[] = {{1, 2}, {2, 5}, {1, 2}, {0, 1}};
    for (const auto& foot : feet)
    {
        SCOPED_TRACE(::testing::Message() << "foot type " << foot.type);
        mountFoot(foot.type);
        // Two cycles of the recognition and more.
        for (int ms = 0; ms < 3000 && card() != foot.shown; ms += 50)
            stepMs(50);
        stepMs(1000);
        EXPECT_EQ(card(), foot.shown);
    }
}

// Before the first result the deck shows no card, over its own silver ground; a value no card
// has keeps the card shown. A deck and its model as the page makes them, over a value model of
// the test's, on the window thread.
TEST_F(ServicePageOpticalFoot, BeforeAnyResultNoCardAndAValueWithoutACardKeepsTheCard)
{
    onWin([] {
        UIF::TUIFRef<UIF::CUIFDefaultValueModel> source(new UIF::CUIFDefaultValueModel());
        source->setMaximum(20.0F);
        auto* deck = new UIF::CUIFCardDeck(
            0, 0, 140, 140, new UICKR7::SrcPage::CHeldValueModel(source.get(), 1.0F, 9.0F), 0, 0);
        deck->setSelectMode(1);
        for (int n = 1; n <= 9; ++n)
        {
            auto* panel = new UIF::CUIFPanel(0, 0, 140, 140);
            panel->setUserValue(static_cast<float>(n));
            deck->addCard(panel);
        }
        const auto shown = [&] {
            UIF::CUIFCardDeck::CCard* card = deck->getShownCard();
            return card != nullptr ? static_cast<int>(card->getWidget()->getUserValue()) : -1;
        };
        EXPECT_EQ(shown(), -1);
        EXPECT_TRUE(deck->getModel()->isVisible());
        const std::pair<float, int> steps[] = {{0.0F, -1}, {10.0F, -1}, {4.0F, 4}, {0.0F, 4},
                                               {10.0F, 4}, {9.0F, 9},   {1.0F, 1}};
        for (const auto& [v, card] : steps)
        {
            source->setValue(v);
            EXPECT_EQ(shown(), card) << v;
        }
        delete deck;
    });
}

} // namespace servicewindowtest
