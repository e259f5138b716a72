// The setup window's reset page (card 5 of the page deck) on the booted machine in Setup, over the
// real storage devices of the test's data folder, driven by touches: the page enters the setup
// sub-mode ResetToFactoryTAV, in which the setup sub-application acquires "MyCombination" and
// "Personal", and always opens on its choice card; the choice cards lead to the confirmation
// cards, whose confirm first deletes or resets and then returns to the choice card, and whose
// escape only returns. What the page sends is recorded in one order: the window's requests and
// run-mode messages (CSetupRequestRecorder), and the reset to factory values and the rejection of
// the wireless foot controls, each by a synchronous receiver that notes the reset deck's card at
// the moment of the send, so "on 6" shows that the card had not changed yet.
//
// The golden text golden/setup_reset_page.txt was transcribed from the reset page's two tables
// before the page ran, in CWindowDump's lines (colours as RGB565, (r >> 3) << 11 | (g >> 2) << 5 |
// b >> 3: silver 0xC618, grey (164, 164, 164) 0xA534, the delimiter's (128, 128, 128) 0x8410, the
// message area's frame (92, 92, 92) 0x5AEB, red (255, 24, 0) 0xF8C0, green 0x07E0, red
// (255, 0, 0) 0xF800, blue (0, 0, 255) 0x001F, black 0x0000, and (128, 255, 255), which the
// colour setter shows as (160, 240, 245), 0xA79E; every picture keyed white 0xFFFF but the trash
// can, its lid and the question mark, keyed red 0xF800): the page panel entering sub-mode 99; the
// reset deck 0 to 9 on its own model, showing its card 0 when shown; cards 0 to 9 with the rows,
// places, names, classes, looks, models and actions of the tables; the click actions of the
// navigation list after the buttons' own ("select n" of the reset deck, "select 0" of ESC on
// card 0 of the page deck). The reset page is not the page shown, so no style sheet has given
// the classed widgets a look of their own.
//
// The golden pictures were drawn on their first run and looked at (derivation beside each test).
#include "SetupWindowFixture.h"

#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "platform/win/tests/WinFileFaults.h"
#include "sensors_inputs/WFCI/CMsgWFCRejectAllFeetControls.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_subapps/UICStp/CUICStpApp.h"
#include "ui_utilities/UICUtil/CUIModelResetToFactory.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace setupwindowtest
{

// The page's rows (its own numbering).
constexpr int ResetDeckRow = 2;
constexpr int ResetSettingsRow = 4;
constexpr int DeleteUserDataRow = 5;
constexpr int ChoiceEscRow = 8;
constexpr int ResetSewingRow = 12;
constexpr int ResetAllRow = 13;
constexpr int WirelessDeckRow = 14;
constexpr int ResetWirelessRow = 17;
constexpr int ResetChoiceEscRow = 20;
constexpr int DeletePersonalRow = 23;
constexpr int DeleteChoiceEscRow = 27;
constexpr int CapacityBarRow = 30;
constexpr int MyDesignTitleRow = 42;
constexpr int PersonalTitleRow = 59;
constexpr int MemoryStickTitleRow = 76;
constexpr int TrashDeckRows[] = {33, 50, 67};

// The escape and confirm rows of the confirmation cards 3 to 9, and the card each returns to.
struct SConfirmation
{
    int card;
    int esc;
    int ok;
    int back;
};
constexpr SConfirmation Confirmations[] = {
    {3, 46, 47, 2}, {4, 63, 64, 2},   {5, 81, 82, 2},   {6, 88, 89, 1},
    {7, 95, 96, 1}, {8, 102, 103, 1}, {9, 108, 109, 1},
};

// Records the two messages of the confirmations synchronously, on the sending window thread,
// with the reset deck's card at that moment.
class CConfirmationRecorder
    : public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
      public WFCI::CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsReceiver
{
public:
    explicit CConfirmationRecorder(std::function<int()> card) : m_card(std::move(card))
    {
        PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver::
            setSynchronous(true);
        WFCI::CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsReceiver::setSynchronous(
            true);
    }
    using PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver::receive;
    using WFCI::CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsReceiver::receive;
    void receive(const PARI::CMsgPARResetParameterToFactory& message) override
    {
        add("reset " + std::to_string(message.getAppScope()));
    }
    void receive(const WFCI::CMsgWFCRejectAllFeetControls&) override
    {
        add("reject all feet controls");
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void add(const std::string& what)
    {
        const std::string line = what + " on " + std::to_string(m_card());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }

    std::function<int()> m_card;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class SetupPageReset : public CSetupWindowTest
{
protected:
    // The memory stick without its folder of designs, so that its root lists only what the test
    // puts there.
    SetupPageReset()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_machine.data() / "EBY_PC_CARD" / "Designs", ignored);
    }

    void SetUp() override
    {
        CSetupWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Whether a wireless foot control is available is the test's to say.
        onPeer([&] {
            owner->own({PARI::TAV_WIRELESS_AVAILABLE, SParameterRow::eBool, 0.0F, 0.0F, 1.0F},
                       true);
        });
        stepMs(50);
        onWin([&] {
            m_confirmations =
                std::make_unique<CConfirmationRecorder>([this] { return shownIndex(resetDeck()); });
        });
        recordRequests();
    }
    void TearDown() override
    {
        if (m_confirmations)
            onWin([&] { m_confirmations.reset(); });
        CSetupWindowTest::TearDown();
    }

    UIF::CUIFCardDeck* resetDeck()
    {
        return dynamic_cast<UIF::CUIFCardDeck*>(pageRow(5, ResetDeckRow));
    }
    int resetCard()
    {
        return onWinGet<int>([&] { return shownIndex(resetDeck()); });
    }
    int wirelessCard()
    {
        return onWinGet<int>([&] {
            return shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(5, WirelessDeckRow)));
        });
    }
    void pressRow(int row)
    {
        press([&] { return pageRow(5, row); });
    }
    // What the page sent since the last call: the window's requests, then the confirmations.
    std::vector<std::string> sent()
    {
        std::vector<std::string> all = requests();
        for (const std::string& line : m_confirmations->take())
            all.push_back(line);
        return all;
    }

    // The page opened from the menu, once the mode master has entered its sub-mode.
    void openResetPage()
    {
        openPage(5);
        ASSERT_EQ(pageShown(), 5);
        ASSERT_TRUE(settle([&] { return lastMode() == "3/99"; }));
        stepMs(200);
    }

    // The value of the model a row is bound to, as its widget draws it.
    float shownValue(int row)
    {
        return onWinGet<float>([&] {
            UIF::CUIFWidget* widget = pageRow(5, row);
            auto* model = dynamic_cast<UIF::CUIFValueModel*>(widget->getModel());
            if (model == nullptr)
                return -1.0F;
            model->prepareDraw(widget);
            return model->getValue();
        });
    }
    bool rowEnabled(int row)
    {
        return onWinGet<bool>([&] { return pageRow(5, row)->isEnabled(); });
    }

    // Entries put on a device through a blocking catalog of its own, as the screens store them,
    // and the entries it holds.
    void storeEntries(const char* device, int count)
    {
        onPeer([&] {
            SDDI::CSynchronousStorageDeviceCatalog catalog(device);
            ASSERT_FALSE(catalog.getRootFolder().isNull()) << device;
            for (int i = 1; i <= count; ++i)
                EXPECT_FALSE(
                    catalog
                        .createEntry(catalog.getRootFolder(), "P000" + std::to_string(i),
                                     SDDI::CNodePropertySetHandle(new SDDI::CNodePropertySet()))
                        .isNull());
        });
    }
    int entriesOn(const char* device)
    {
        int count = -1;
        onPeer([&] {
            SDDI::CSynchronousStorageDeviceCatalog catalog(device);
            count = catalog.countEntries(catalog.getRootFolder(), true);
        });
        return count;
    }
    UICStp::CUICStpApp* setupApp() { return mainApp->getSetup(); }

    std::unique_ptr<CConfirmationRecorder> m_confirmations;
};

TEST_F(SetupPageReset, ThePageDumpsAsItsGolden)
{
    expectPageDump(5, "setup_reset_page");
}

// The capacity bar of card 2 shows the room left on "Personal" in percent of its capacity, and 95
// and more as 100. The store's disk answers the room the test gives it (a layer in the host's
// place: the host's own disk is shared and changes); each program stored changes the catalog, and
// the bar reads the room again: 96 % of the capacity left gives 100, 95 % still 100, 94 % gives
// 94. A bar that took the rounding edge elsewhere, or rounded the rest, fails.
TEST_F(SetupPageReset, TheCapacityBarShowsTheRoomLeftAndFullFromNinetyFivePercent)
{
    openResetPage();
    pressRow(DeleteUserDataRow);
    ASSERT_EQ(resetCard(), 2);
    // The capacity is what the store took as its size at the first boot.
    const float capacity = onWinGet<float>(
        [&] { return setupApp()->getCatalogPersonal()->getDevice()->getCapacity(); });
    ASSERT_GT(capacity, 1000.0F);
    const auto part = [&](int percent) {
        return static_cast<uint64_t>(capacity) / 100 * static_cast<uint64_t>(percent);
    };
    winfaults::CDiskSpace disk(part(100), part(1000));
    struct SCase
    {
        int percent;
        float shown;
    };
    int stored = 0;
    for (const SCase& c : {SCase{96, 100.0F}, SCase{95, 100.0F}, SCase{94, 94.0F}})
    {
        SCOPED_TRACE(std::to_string(c.percent) + " %");
        disk.setAvailable(part(c.percent));
        onPeer([&] {
            SDDI::CSynchronousStorageDeviceCatalog catalog("Personal");
            EXPECT_FALSE(
                catalog
                    .createEntry(catalog.getRootFolder(), "P100" + std::to_string(++stored),
                                 SDDI::CNodePropertySetHandle(new SDDI::CNodePropertySet()))
                    .isNull());
        });
        // Read on the window thread, as the bar draws it.
        EXPECT_TRUE(settle([&] {
            UIF::CUIFWidget* bar = pageRow(5, CapacityBarRow);
            auto* model = dynamic_cast<UIF::CUIFValueModel*>(bar->getModel());
            return model != nullptr && std::fabs(model->getValue() - c.shown) < 0.01F;
        })) << shownValue(CapacityBarRow);
    }
}

// Shown, the page enters sub-mode 99 and the sub-application acquires the devices of the user's
// data; every showing starts on the choice card, also after the page deck was switched away
// while a confirmation showed. The choice card's ESC returns to the main menu.
TEST_F(SetupPageReset, ShowingThePageEntersItsSubModeAcquiresTheDevicesAndStartsOnTheChoiceCard)
{
    openResetPage();
    EXPECT_EQ(sent(), std::vector<std::string>{"MsgEnterSetupMode 99"});
    onWin([&] {
        EXPECT_NE(setupApp()->getCatalogMyCombination()->getDevice(), nullptr);
        EXPECT_NE(setupApp()->getCatalogPersonal()->getDevice(), nullptr);
        EXPECT_STREQ(setupApp()->getCatalogPersonal()->getDeviceName(), "Personal");
    });
    EXPECT_EQ(resetCard(), 0);
    expectScreen("setup_reset_choice");

    pressRow(ResetSettingsRow);
    EXPECT_EQ(resetCard(), 1);
    pressRow(ResetSewingRow);
    EXPECT_EQ(resetCard(), 6);
    showPage(0);
    openResetPage();
    EXPECT_EQ(resetCard(), 0);

    sent();
    pressRow(ChoiceEscRow);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(sent(), std::vector<std::string>{"MsgEnterSetupMode 1"});
}

// Card 1: without a wireless foot control two buttons; one made available while the card shows
// brings the third, which leads to card 9. The sewing and all-settings buttons lead to 6 and 8.
// Nothing is sent. Pictures: setup_reset_settings the two silver buttons (all settings left,
// sewing settings in the middle) over the wallpaper and the bar with the reset picture and ESC;
// setup_reset_settings_wireless the same with the wireless foot control's button at the right.
TEST_F(SetupPageReset, TheResetChoicesShowTheWirelessButtonOnlyWhileAFootControlIsAvailable)
{
    openResetPage();
    sent();
    pressRow(ResetSettingsRow);
    ASSERT_EQ(resetCard(), 1);
    EXPECT_EQ(wirelessCard(), 0);
    expectScreen("setup_reset_settings");

    publish(PARI::TAV_WIRELESS_AVAILABLE, 1.0F);
    EXPECT_EQ(wirelessCard(), 1);
    expectScreen("setup_reset_settings_wireless");

    const struct
    {
        int row;
        int card;
    } buttons[] = {{ResetSewingRow, 6}, {ResetAllRow, 8}, {ResetWirelessRow, 9}};
    for (const auto& b : buttons)
    {
        pressRow(b.row);
        EXPECT_EQ(resetCard(), b.card) << b.row;
        showPage(0);
        openResetPage();
        pressRow(ResetSettingsRow);
    }
    pressRow(ResetChoiceEscRow);
    EXPECT_EQ(resetCard(), 0);
    publish(PARI::TAV_WIRELESS_AVAILABLE, 0.0F);
    EXPECT_EQ(wirelessCard(), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"MsgEnterSetupMode 1", "MsgEnterSetupMode 99",
                                                "MsgEnterSetupMode 1", "MsgEnterSetupMode 99",
                                                "MsgEnterSetupMode 1", "MsgEnterSetupMode 99"}));
}

// Card 2 without personal programs (the shipped saved combination of "MyCombination" emptied
// first): the delete button reads 0, is drawn in the derived disabled look and takes no touch.
// The capacity bar reads 0 while "Personal" has no device (before the page acquired it) and 100
// on the machine's nearly empty store. Picture setup_reset_delete_none: the disabled button, its
// pictures greyed and the blue "0" at its right, and above it the capacity picture with the
// green bar and "100 %"; the bar with the delete picture and ESC.
TEST_F(SetupPageReset, WithoutPersonalProgramsTheDeleteButtonReadsZeroAndTakesNoTouch)
{
    EXPECT_EQ(shownValue(CapacityBarRow), 0.0F);
    openResetPage();
    onWin([&] { setupApp()->getCatalogMyCombination()->emptyAllCatalogEntries(); });
    stepMs(500);
    pressRow(DeleteUserDataRow);
    ASSERT_EQ(resetCard(), 2);
    EXPECT_EQ(shownValue(DeletePersonalRow), 0.0F);
    EXPECT_FALSE(rowEnabled(DeletePersonalRow));
    EXPECT_EQ(shownValue(CapacityBarRow), 100.0F);
    expectScreen("setup_reset_delete_none");
    pressRow(DeletePersonalRow);
    EXPECT_EQ(resetCard(), 2);
    pressRow(DeleteChoiceEscRow);
    EXPECT_EQ(resetCard(), 0);
    EXPECT_EQ(sent(), std::vector<std::string>{"MsgEnterSetupMode 99"});
}

// The shipped saved combination and four personal programs count 5: the button reads 5 and
// leads to card 4, whose title reads 5 too; its confirm empties "MyCombination" and "Personal"
// on the devices and returns to card 2, where the count reads 0. Pictures: setup_reset_delete
// the silver button with its pictures and the blue "5"; setup_reset_delete_confirm the framed
// message with the trash can (its first card: the arrow left of the open can, the lid above)
// and the title's blue "5", the bar with the question mark, OK and ESC.
TEST_F(SetupPageReset, TheConfirmedDeletionEmptiesBothDevicesAndReturnsToTheDeleteChoice)
{
    storeEntries("Personal", 4);
    ASSERT_EQ(entriesOn("Personal"), 4);
    openResetPage();
    pressRow(DeleteUserDataRow);
    ASSERT_EQ(resetCard(), 2);
    EXPECT_EQ(shownValue(DeletePersonalRow), 5.0F);
    EXPECT_TRUE(rowEnabled(DeletePersonalRow));
    expectScreen("setup_reset_delete");
    pressRow(DeletePersonalRow);
    ASSERT_EQ(resetCard(), 4);
    EXPECT_EQ(shownValue(PersonalTitleRow), 5.0F);
    expectScreen("setup_reset_delete_confirm");

    pressRow(64);
    EXPECT_EQ(resetCard(), 2);
    ASSERT_TRUE(settle([&] { return entriesOn("Personal") == 0; }));
    stepMs(500);
    EXPECT_EQ(shownValue(DeletePersonalRow), 0.0F);
    EXPECT_FALSE(rowEnabled(DeletePersonalRow));
    EXPECT_EQ(sent(), std::vector<std::string>{"MsgEnterSetupMode 99"});
}

// Cards 6, 7 and 8 select the reset when shown (the model's value 0, 1, 2); their confirm sends
// the reset of the scope 8, 4 or 12 while the card still shows, then card 1 shows. Card 9's
// confirm sends one rejection of the paired foot controls, made by the message factory. Cards 6
// and 8 and 9 are reached by the buttons of card 1, card 7 is selected by the test. Pictures:
// setup_reset_sewing_confirm the framed sewing settings picture, the bar with the question mark,
// OK and ESC; setup_reset_wireless_confirm the same with the wireless foot control's picture.
TEST_F(SetupPageReset, TheResetConfirmationsSendTheirResetBeforeTheResetChoiceShows)
{
    openResetPage();
    sent();
    publish(PARI::TAV_WIRELESS_AVAILABLE, 1.0F);
    const struct
    {
        int button; // 0: the card selected by the test
        int card;
        int ok;
        float selection;
        const char* sends;
        const char* golden;
    } resets[] = {
        {ResetSewingRow, 6, 89, 0.0F, "reset 8 on 6", "setup_reset_sewing_confirm"},
        {0, 7, 96, 1.0F, "reset 4 on 7", nullptr},
        {ResetAllRow, 8, 103, 2.0F, "reset 12 on 8", nullptr},
        {ResetWirelessRow, 9, 109, -1.0F, "reject all feet controls on 9",
         "setup_reset_wireless_confirm"},
    };
    for (const auto& r : resets)
    {
        pressRow(ResetSettingsRow);
        if (r.button != 0)
            pressRow(r.button);
        else
            selectCard([&] { return resetDeck(); }, r.card);
        ASSERT_EQ(resetCard(), r.card);
        if (r.selection >= 0.0F)
        {
            EXPECT_EQ(
                onWinGet<float>([&] { return setupApp()->getModelResetToFactory()->getValue(); }),
                r.selection);
        }
        if (r.golden != nullptr)
            expectScreen(r.golden);
        pressRow(r.ok);
        EXPECT_EQ(resetCard(), 1) << r.card;
        EXPECT_EQ(sent(), std::vector<std::string>{r.sends});
        pressRow(ResetChoiceEscRow);
    }
}

// Escape on every confirmation card sends nothing and returns to its choice card.
TEST_F(SetupPageReset, EscapeOnEveryConfirmationSendsNothingAndReturnsToItsChoiceCard)
{
    openResetPage();
    sent();
    for (const SConfirmation& c : Confirmations)
    {
        selectCard([&] { return resetDeck(); }, c.card);
        ASSERT_EQ(resetCard(), c.card);
        pressRow(c.esc);
        EXPECT_EQ(resetCard(), c.back) << c.card;
    }
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

// With the embroidery module's devices acquired (the sub-application acquires them only on a
// machine with one), cards 3 and 5 count the entries of their catalog's current folder, 0 for
// an empty one, and their confirm deletes every entry of it, then card 2 shows. "MyDesign" gets
// two entries stored by a catalog of its own, the memory stick two design files put on it.
TEST_F(SetupPageReset, TheDesignDeletionsCountTheirCatalogAndDeleteEveryEntry)
{
    openResetPage();
    sent();
    auto titleValue = [&](int row) {
        return dynamic_cast<UIF::CUIFValueModel*>(pageRow(5, row)->getModel())->getValue();
    };

    // "MyDesign", empty on a new machine.
    onWin([&] {
        setupApp()->getCatalogMyDesign()->acquireDevice("MyDesign", PARI::CParameterPtr(), true);
    });
    stepMs(500);
    selectCard([&] { return resetDeck(); }, 3);
    ASSERT_EQ(resetCard(), 3);
    EXPECT_EQ(shownValue(MyDesignTitleRow), 0.0F);
    storeEntries("MyDesign", 2);
    ASSERT_TRUE(settle([&] { return titleValue(MyDesignTitleRow) == 2.0F; }));
    pressRow(47);
    EXPECT_EQ(resetCard(), 2);
    ASSERT_TRUE(settle([&] { return titleValue(MyDesignTitleRow) == 0.0F; }));
    EXPECT_EQ(entriesOn("MyDesign"), 0);

    // The memory stick with two designs.
    const std::filesystem::path card = m_machine.data() / "EBY_PC_CARD";
    for (const char* name : {"One.exp", "Two.exp"})
        std::ofstream(card / name, std::ios::binary) << std::string(16, '\0');
    onWin([&] {
        setupApp()->getCatalogEbyPCCard()->acquireDevice("EBY_PC_CARD", PARI::CParameterPtr(),
                                                         true);
    });
    stepMs(500);
    selectCard([&] { return resetDeck(); }, 5);
    ASSERT_EQ(resetCard(), 5);
    EXPECT_EQ(shownValue(MemoryStickTitleRow), 2.0F);
    pressRow(82);
    EXPECT_EQ(resetCard(), 2);
    ASSERT_TRUE(settle([&] { return titleValue(MemoryStickTitleRow) == 0.0F; }));
    EXPECT_FALSE(std::filesystem::exists(card / "One.exp"));
    EXPECT_FALSE(std::filesystem::exists(card / "Two.exp"));
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

// The three trash animations show their next card every 20 ticks of the kit's 50 ms timer and
// start again on their first card whenever their card is shown.
TEST_F(SetupPageReset, TheTrashAnimationsChangeEvery20TicksAndRestartWhenShownAgain)
{
    openResetPage();
    const int cards[] = {3, 4, 5};
    for (size_t i = 0; i < 3; ++i)
    {
        const int deckRow = TrashDeckRows[i];
        auto frame = [&] {
            return onWinGet<int>(
                [&] { return shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(5, deckRow))); });
        };
        selectCard([&] { return resetDeck(); }, cards[i]);
        ASSERT_EQ(frame(), 0);
        int waited = 0;
        for (; waited < 2000 && frame() == 0; waited += 10)
            stepMs(10);
        ASSERT_EQ(frame(), 1) << cards[i];
        EXPECT_LE(waited, 1050);
        waited = 0;
        for (; waited < 2000 && frame() == 1; waited += 10)
            stepMs(10);
        EXPECT_EQ(frame(), 0) << cards[i];
        EXPECT_GE(waited, 990);
        EXPECT_LE(waited, 1010);

        for (int tick = 0; tick < 200 && frame() == 0; ++tick)
            stepMs(10);
        selectCard([&] { return resetDeck(); }, 0);
        selectCard([&] { return resetDeck(); }, cards[i]);
        EXPECT_EQ(frame(), 0) << cards[i];
    }
}

} // namespace setupwindowtest
