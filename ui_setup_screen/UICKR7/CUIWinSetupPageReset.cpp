// Card 5 of the setup window's page deck, the reset page: one deck of ten cards that always opens
// on its choice card. Card 0 chooses between resetting settings (card 1) and deleting the user's
// data (card 2); card 1 offers the sewing settings (6), all settings (8) and, while a wireless foot
// control is available, the paired foot controls (9); card 2 offers the personal sewing programs
// (4), with their number and the free capacity of their store. Cards 3 to 9 each confirm one
// deletion or reset: the confirm button first does it and then returns to the choice card it came
// from (the navigation list adds the card change after the button's own action); escape only
// returns. The deletion cards show a trash can that swallows an arrow, a card every 20 ticks.
// Cards 3 (the designs of "MyDesign"), 5 (the memory stick) and 7 (the embroidery settings) are
// reached by no button; they are built all the same.
//
// Showing the page enters the setup sub-mode ResetToFactoryTAV, in which the setup sub-application
// acquires the devices the deletions work on. Rows, in build order:
//
//     1 page panel                     2 reset deck (show: its card 0)
//       card 0:  3 choice  4 w4710  5 w4711  6-9 dialog bar (ESC to the main menu)
//       card 1: 10 reset choice  11 button area  12 sewing  13 all  14-17 wireless deck
//               18-21 dialog bar
//       card 2: 22 delete choice  23 personal programs  24-27 dialog bar  28-30 capacity bar
//       card 3: 31-47   card 4: 48-64   card 5: 65-82   (trash animations at 33, 50 and 67)
//       card 6: 83-89   card 7: 90-96   card 8: 97-103  card 9: 104-110
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_subapps/UICStp/CUIActionStpDeletePersonalSewingProgram.h"
#include "ui_utilities/UICUtil/CUIActionParamResetAllToFactory.h"
#include "ui_utilities/UICUtil/CUIActionSendMsg.h"
#include "ui_utilities/UICUtil/CUIModelResetToFactory.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <string>

namespace UICKR7
{

namespace SetupResetPage
{

using Looks = CUIWinSetupLooks;
using Catalog = UICUtil::CUIStorageDeviceCatalog* (UICStp::CUICStpWinSetup::*)() const;

UICUtil::CUIStorageDeviceCatalog* catalogOf(UICI::IUIWinAdapter& window, Catalog getter)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = (SetupPage::setupWin(window).*getter)();
    TCSI_ASSERT_TEXT(catalog != nullptr, "setup window logic has no such catalog");
    return catalog;
}

// The title of a deletion: the number of entries in the catalog's current folder (its highest
// index plus one; 0 without a listing).
template <Catalog Getter> UIF::CUIFPresentationModel* entryCount(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFMaxValueModel(catalogOf(window, Getter), 1.0F);
}

// Deletes every entry of the catalog's current folder.
template <Catalog Getter> UIF::IUIFActionCB* deleteAllEntries(UICI::IUIWinAdapter& window)
{
    return catalogOf(window, Getter)->createDeleteAllEntriesAction();
}

UIF::CUIFPresentationModel* personalFreeSpace(UICI::IUIWinAdapter& window)
{
    UIF::CUIFPresentationModel* model =
        catalogOf(window, &UICStp::CUICStpWinSetup::getCatalogPersonal)->getFreeSpaceModel();
    TCSI_ASSERT_TEXT(model != nullptr, "the personal programs' catalog has no free space model");
    return model;
}

UIF::CUIFPresentationModel* personalPrograms(UICI::IUIWinAdapter& window)
{
    return SetupPage::setupWin(window).createModelNrOfPersonalSewingEntries();
}

UIF::IUIFActionCB* deletePersonalPrograms(UICI::IUIWinAdapter& window)
{
    UIF::IUIFActionCB* action = SetupPage::setupWin(window).getActionDeletePersonalSewingProgram();
    TCSI_ASSERT_TEXT(action != nullptr, "setup window logic has no deletion of personal programs");
    return action;
}

UICUtil::CUIModelResetToFactory& resetModel(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIModelResetToFactory* model = SetupPage::setupWin(window).getModelResetToFactory();
    TCSI_ASSERT_TEXT(model != nullptr && model->getAction() != nullptr,
                     "setup window logic has no reset to factory values");
    return *model;
}

// Shown, a confirmation card selects what its confirm resets: 0 the sewing settings (scope 8), 1
// the embroidery settings (4), 2 all of them (12).
template <int Selection> UIF::IUIFActionCB* selectReset(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(&resetModel(window), static_cast<float>(Selection));
}

UIF::IUIFActionCB* resetToFactory(UICI::IUIWinAdapter& window)
{
    return resetModel(window).getAction();
}

// Every paired wireless foot control forgotten, by the message's class name.
UIF::IUIFActionCB* rejectAllFeetControls(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionSendMsg("CMsgWFCRejectAllFeetControls", "");
}

const char* const PressedFill = "fill=rgb(128,255,255)";

// The looks of the page, by the names the rows use.
SLook plain()
{
    return Looks::look("Plain");
}
SLook picture(const char* name)
{
    return Looks::look("Icon", {name});
}
// A silver button with its picture centred, the same while pressed.
SLook pictureButton(const char* name)
{
    return Looks::look("Menu", {name});
}
// The choice buttons: the picture 20 from the left, the text picture 3 from the right.
SLook bigButton(const std::string& picture, const std::string& text)
{
    const std::string items = " FB=bmp:" + picture + "(0,20,1,0,1) MB=bmp:" + text + "(2,3,1,0,0)";
    return Looks::custom(
        ("s0:k4 fill=565:0xc618" + items + " | s2:k6 " + PressedFill + items).c_str());
}
// ESC: grey (dialog) or silver, the picture only while not pressed, or always.
SLook escGrey()
{
    return Looks::custom("s0:k4 fill=rgb(164,164,164) FB=bmp:ESC(1,0,1,0,0) | s2:k6 "
                         "fill=rgb(128,255,255)");
}
SLook escSilver()
{
    return Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:ESC(1,0,1,0,0) | s2:k6 "
                         "fill=rgb(128,255,255)");
}
SLook escSilverPressed()
{
    return Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:ESC(1,0,1,0,0) | s2:k6 "
                         "fill=rgb(128,255,255) FB=bmp:ESC(1,0,1,0,0)");
}
// OK: pressed, it shows what it does (pressed is the state 2 notation after the fill).
SLook okButton(const char* pressed)
{
    return Looks::custom(
        (std::string("s0:k4 fill=565:0xc618 FB=bmp:OK(1,0,1,0,1) | s2:k6 ") + PressedFill + pressed)
            .c_str());
}
// The framed message area of a confirmation, with its picture or without.
SLook messageArea(const char* name = nullptr)
{
    std::string look = "s0:k7 frame=rgb(92,92,92)";
    if (name != nullptr)
        look += std::string(" FB=bmp:") + name + "(1,0,1,0,0)";
    return Looks::custom(look.c_str());
}
// A title: the number at the left in blue, the picture at the right.
SLook title(const char* name)
{
    return Looks::custom(
        (std::string("s0:k1 FB=bmp:") + name + "(2,0,1,0,0) MT=0/(0,0,1,0,1)/c(0,0,255)/font3")
            .c_str());
}

// A row of the page (numbered from its panel) under its parent.
SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h)
{
    return SWidget(number, EWidget::Panel, parent, x, y, w, h);
}
SWidget button(int number, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, w, h);
}
SWidget card(int number)
{
    return panel(number, 2, 0, 0, 320, 234).asContainer().look(plain());
}

// The dialog bar of a confirmation card at first, with its delimiter, question mark, escape and
// confirm; the caller names and styles the two buttons and gives them their actions.
void confirmationBar(CUIWinSetupLayout::SPage& page, int first, int cardRow, SLook esc, SLook ok)
{
    page.push_back(CWindowFrame::dialogBar(first, cardRow));
    page.push_back(CWindowFrame::delimiter(first + 1, first));
    page.push_back(panel(first + 2, first, 8, 6, 33, 33).look(picture("QUESTIONMARK")));
    page.push_back(button(first + 3, first, 273, 4, 40, 35).look(std::move(esc)));
    page.push_back(button(first + 4, first, 223, 4, 40, 35).look(std::move(ok)));
}

// The trash animation at first under parent: its deck, which loops over its two cards every 20
// ticks, each card with the arrow (id 1), the open can and the lid (id 2); the arrow moves into
// the can and the lid closes. Card 4's cards are taller, with a taller can.
void trashAnimation(CUIWinSetupLayout::SPage& page, int first, int parent, int16_t y, bool tall)
{
    const uint16_t height = tall ? 51 : 48;
    page.push_back(SWidget(first, EWidget::CardDeck, parent, 102, y, 74, height)
                       .asContainer()
                       .look(plain())
                       .slideShow(20, true));
    for (int frame = 0; frame < 2; ++frame)
    {
        const int cardRow = first + 1 + frame * 4;
        page.push_back(panel(cardRow, first, 0, 0, 74, height).asContainer().look(plain()));
        page.push_back(panel(cardRow + 1, cardRow, frame == 0 ? 8 : 39, 17, 18, 7)
                           .thingId(1)
                           .look(picture("ARROW_SMALL_RIGHT")));
        page.push_back(panel(cardRow + 2, cardRow, 33, tall ? 22 : 23, 30, tall ? 27 : 23)
                           .look(picture("TRASHCAN_OPENED")));
        page.push_back(panel(cardRow + 3, cardRow, 33, frame == 0 ? 0 : 12, 30, 13)
                           .thingId(2)
                           .look(picture("TRASHCAN_CAP")));
    }
}

} // namespace SetupResetPage

CUIWinSetupLayout::SPage CUIWinSetupPages::reset()
{
    using namespace SetupResetPage;
    using Logic = UICStp::CUICStpWinSetup;
    const SLook okDelete = okButton(" FB=bmp:DELETE(1,0,1,0,1)");
    const SLook okPressed = okButton(" FB=bmp:OK(1,0,1,0,1)");

    SPage page{
        cardPanel(5),
        SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 234)
            .asContainer()
            .look(plain())
            .action({SAction::eShow, SAction::eSelectPage, nullptr, 2, 0}),

        // Card 0: reset settings, or delete the user's data.
        card(3),
        button(4, 3, 17, 38, 288, 60)
            .named("w4710")
            .look(bigButton("TAV_RESET_SETTINGS", "TAV_RESET_SETTINGS_TEXT")),
        button(5, 3, 17, 107, 288, 60)
            .named("w4711")
            .look(bigButton("DELETE", "TAV_DELETE_USER_DATA")),
        CWindowFrame::dialogBar(6, 3),
        CWindowFrame::delimiter(7, 6),
        button(8, 6, 273, 4, 40, 35).styled("esc").look(escGrey()),
        panel(9, 6, 1, 2, 76, 39).look(picture("TAV_RESET_SETTINGS")),

        // Card 1: which settings; the wireless foot controls only while one is available.
        card(10),
        panel(11, 10, 12, 16, 295, 167).asContainer().look(plain()),
        button(12, 11, 98, 0, 90, 80).named("w4724").look(pictureButton("TAV_RESET_SWG_SETTINGS")),
        button(13, 11, 2, 0, 90, 80).named("w4724").look(pictureButton("TAV_RESET_ALL_SETTINGS")),
        SWidget(14, EWidget::CardDeck, 11, 195, 0, 90, 80)
            .bind(SModel::parameter(PARI::TAV_WIRELESS_AVAILABLE))
            .asContainer()
            .look(plain()),
        panel(15, 14, 0, 0, 90, 80).look(plain()),
        panel(16, 14, 0, 0, 90, 80).asContainer().look(plain()),
        button(17, 16, 0, 0, 90, 80).named("w4724").look(pictureButton("TAV_RESET_WFC")),
        CWindowFrame::dialogBar(18, 10),
        CWindowFrame::delimiter(19, 18),
        button(20, 18, 273, 4, 40, 35).named("w0266").styled("esc").look(escSilver()),
        panel(21, 18, 1, 2, 76, 39).look(picture("TAV_RESET_SETTINGS")),

        // Card 2: the personal sewing programs, their number, and the free capacity of their
        // store.
        card(22),
        button(23, 22, 17, 85, 288, 40)
            .named("w4724")
            .bind(SModel::logic(personalPrograms))
            .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:DELETE(0,5,1,0,1) "
                                "MB=bmp:SWG_DELETE_PERSONAL_PROGRAM(1,0,1,0,0) "
                                "MT=0/(2,10,1,0,1)/c(0,0,255)/font3 | "
                                "s2:k6 fill=rgb(128,255,255) FB=bmp:DELETE(0,5,1,0,1) "
                                "MB=bmp:SWG_DELETE_PERSONAL_PROGRAM(1,0,1,0,0) "
                                "MT=0/(2,10,1,0,1)/c(0,0,255)/font3")),
        CWindowFrame::dialogBar(24, 22),
        CWindowFrame::delimiter(25, 24),
        panel(26, 24, 6, 5, 44, 34).look(picture("DELETE")),
        button(27, 24, 273, 4, 40, 35).named("w0266").look(escSilver()),
        panel(28, 22, 17, 44, 100, 32)
            .asContainer()
            .look(Looks::custom("s0:k2 FB=bmp:TAV_FREE_CAPACITY(0,0,1,0,0)")),
        panel(29, 28, 27, 8, 70, 16).look(Looks::custom("s0:k2 fill=rgb(255,24,0)")),
        SWidget(30, EWidget::BarGraph, 28, 27, 8, 70, 16)
            .bind(SModel::logic(personalFreeSpace))
            .look(Looks::custom(
                "s0:k2 frame=rgb(128,128,128) FT='%'/(2,18,1,0,1)/c(0,0,0)/font2 "
                "MT=0/(2,3,1,0,1)/c(0,0,0)/font2 | "
                "s2:k2 fill=rgb(0,255,0) frame=rgb(0,255,0) FT='%'/(1,0,1,0,1)/c(0,0,0)/font2 "
                "MT=0/(1,0,1,0,1)/c(0,0,0)/font2 | "
                "s3:k7 fill=rgb(255,0,0) frame=rgb(128,128,128) "
                "FT='%'/(2,30,1,0,1)/c(0,0,0)/font2 MT=0/(2,5,1,0,1)/c(0,0,0)/font2")),
    };

    // Card 3: every design of "MyDesign".
    page.push_back(card(31));
    page.push_back(panel(32, 31, 14, 57, 291, 91).asContainer().look(messageArea()));
    trashAnimation(page, 33, 32, 40, false);
    page.push_back(panel(42, 32, 9, 3, 277, 30)
                       .bind(SModel::logic(entryCount<&Logic::getCatalogMyDesign>))
                       .look(title("EBY_DELETE_MY_DESIGNS")));
    confirmationBar(page, 43, 31, escSilver(), okDelete);
    page.back().onClick(deleteAllEntries<&Logic::getCatalogMyDesign>);

    // Card 4: the personal sewing programs.
    page.push_back(card(48));
    page.push_back(panel(49, 48, 14, 57, 291, 91).styled("_box").asContainer().look(messageArea()));
    trashAnimation(page, 50, 49, 37, true);
    page.push_back(panel(59, 49, 8, 2, 277, 30)
                       .bind(SModel::logic(personalPrograms))
                       .look(title("SWG_DELETE_PERSONAL_PROGRAM")));
    confirmationBar(page, 60, 48, escSilverPressed(),
                    okButton(" FB=bmp:DELETE(0,1,1,0,1) MB=bmp:HOURGLASS_SMALL(1,0,1,0,0)"));
    page[page.size() - 2].named("w0266");
    page.back().named("w0315").onClick(deletePersonalPrograms);

    // Card 5: every entry of the memory stick.
    page.push_back(card(65));
    page.push_back(panel(66, 65, 14, 57, 291, 91).asContainer().look(messageArea()));
    trashAnimation(page, 67, 66, 39, false);
    page.push_back(panel(76, 66, 7, 3, 277, 30)
                       .bind(SModel::logic(entryCount<&Logic::getCatalogEbyPCCard>))
                       .look(title("EBY_DELETE_MEMORY_STICK")));
    page.push_back(panel(77, 66, 21, 38, 69, 44).look(picture("MEMORYSTICK")));
    confirmationBar(page, 78, 65, escSilver(), okDelete);
    page.back().onClick(deleteAllEntries<&Logic::getCatalogEbyPCCard>);

    // Cards 6, 7 and 8: the sewing, the embroidery and all settings; each selects its scope
    // when shown.
    page.push_back(card(83).named("w4724").onShow(selectReset<0>));
    page.push_back(
        panel(84, 83, 14, 57, 291, 91).styled("_box").look(messageArea("TAV_RESET_SWG_SETTINGS")));
    confirmationBar(page, 85, 83, escSilverPressed(), okPressed);

    page.push_back(card(90).onShow(selectReset<1>));
    page.push_back(panel(91, 90, 14, 57, 291, 91).look(messageArea("TAV_RESET_EBY_SETTINGS")));
    confirmationBar(page, 92, 90, escSilver(), okButton(""));

    page.push_back(card(97).named("w4724").onShow(selectReset<2>));
    page.push_back(
        panel(98, 97, 14, 57, 291, 91).styled("_box").look(messageArea("TAV_RESET_ALL_SETTINGS")));
    confirmationBar(page, 99, 97, escSilverPressed(), okPressed);
    for (int esc : {88, 95, 102})
    {
        page[static_cast<size_t>(esc - 1)].styled("esc");
        page[static_cast<size_t>(esc)].styled("ok").onClick(resetToFactory);
    }

    // Card 9: the paired wireless foot controls; its dialog bar comes before its message.
    page.push_back(card(104));
    confirmationBar(page, 105, 104, escSilverPressed(), okPressed);
    page[page.size() - 2].styled("esc");
    page.back().styled("ok").onClick(rejectAllFeetControls);
    page.push_back(
        panel(110, 104, 14, 57, 291, 91).styled("_box").look(messageArea("TAV_RESET_WFC")));
    return page;
}

} // namespace UICKR7
