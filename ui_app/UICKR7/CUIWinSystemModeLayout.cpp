// The system-mode window's table and the models and actions its widgets take from the logic
// half: fifteen pages on the sub-mode model, the thirteenth the machine-state page.
#include "ui_app/UICKR7/CUIWinSystemMode.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIActionSendMsg.h"
#include "ui_utilities/UICUtil/CUIModelObservables.h"
#include "ui_utilities/UICUtil/CUIModelParams.h"
#include "ui_utilities/UICUtil/CUIParamTracker.h"

namespace UICKR7
{

// Named, not anonymous: the unity build joins this file with the other windows' tables.
namespace systemmodelayout
{

// The table's factories receive the window only as its base class, and this downcast is unchecked.
// It holds because createLayout() hands the builder a CUIWinSystemMode; building the table for
// another window class would be undefined behaviour.
CUIWinSystemMode& systemMode(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinSystemMode&>(window);
}

UIF::CUIFPresentationModel* subModeModel(UICI::IUIWinAdapter& window)
{
    return systemMode(window).getSubModeModel();
}

// The time of the user interface's clock; an empty text while there is none.
UIF::CUIFPresentationModel* clockModel(UICI::IUIWinAdapter&)
{
    // A registered clock is passed on as it is and only the fallback is allocated here, so the
    // lock page's time panel has a model to bind in either case.
    if (UIF::CUIFPresentationModel* clock = UICI::getUIClock())
        return clock;
    return new UIF::CUIFDefaultPresentationModel();
}

UIF::CUIFPresentationModel* observablesModel(UICI::IUIWinAdapter& window)
{
    return systemMode(window).createModelObservables();
}

UIF::CUIFPresentationModel* parameterListModel(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIModelParams();
}

UIF::CUIFPresentationModel* trackerModel(UICI::IUIWinAdapter& window)
{
    return systemMode(window).getParamTracker();
}

UIF::IUIFActionCB* sendEmptyInput(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionSendMsg("CMsgUICInput", "<Text>\"\"</Text>");
}

UIF::IUIFActionCB* sendExit(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionSendMsg("CMsgUICInput", "<Text>\"Exit\"</Text>");
}

UIF::IUIFActionCB* sendManualThreading(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionSendMsg("CMsgUICInput", "<Text>\"ManualThreading\"</Text>");
}

UIF::IUIFActionCB* declinePairing(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionSendMsg("CMsgWFCAcceptNewFootControl",
                                         "<ID>\"\"</ID><Accept>0</Accept>");
}

UIF::IUIFActionCB* saveSewingLight(UICI::IUIWinAdapter& window)
{
    return systemMode(window).getSaveRestoreParamsAction()->createSaveAction(
        PARI::TAV_SEWING_LIGHT_IS_ON);
}

UIF::IUIFActionCB* restoreSewingLight(UICI::IUIWinAdapter& window)
{
    return systemMode(window).getSaveRestoreParamsAction()->createRestoreAction();
}

UIF::IUIFActionCB* startBobbinWinder(UICI::IUIWinAdapter& window)
{
    // Writes a fixed 1 and does not toggle, so a repeat from a held key asks for the same value
    // again. Deck 58 is bound to the same parameter.
    return new UIF::CUIFActionSelectValue(window.getParameter(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED),
                                          1.0f);
}

UIF::IUIFActionCB* requestSewing(UICI::IUIWinAdapter&)
{
    return CUIWinSystemMode::createInvokeSYMModeAction(SYMI::Sewing, 0);
}

UIF::IUIFActionCB* requestService(UICI::IUIWinAdapter&)
{
    return CUIWinSystemMode::createInvokeSYMModeAction(SYMI::Service, 0);
}

constexpr int kNormal = UIF::eVisualNormal;
constexpr int kPressed = UIF::eVisualHighlighted;
constexpr int kSelected = UIF::eVisualSelected;
constexpr int kFill = UIF::eAspectFill;
constexpr int kButton = UIF::eAspectButton;
constexpr int kButtonPressed = UIF::eAspectButtonOther;
constexpr int kRepeat = UIF::CUIFClickable::ePressRepeat;

// Numbers tie the table together: a row names its parent by number, and x and y count from that
// parent's corner. Row 26 at 0, 12 lies in frame 25 at 0, 0 of deck 24 at 137, 94, hence at 137,
// 106 on the page.
SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

SWidget deck(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::CardDeck, parent, x, y, width, height).asContainer();
}

SWidget button(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, width, height);
}

SLook plain()
{
    return {SAspect(kNormal, kFill)};
}

SLook picture(const char* name, const UIF::CUIFPlacement& placement = centred())
{
    return {SAspect(kNormal, kFill).bitmap(name, placement)};
}

SLook blackText(const char* text)
{
    return {SAspect(kNormal, kFill).text(text, centredShrink(), black(), 3)};
}

// The same text above the middle of the page, where the page's moving picture does not cover it.
SLook blackTextAbove(const char* text)
{
    // The placement reads as horizontal side, offset, vertical side, offset, with 0, 1 and 2 for
    // near edge, middle and far edge. Here the text is centred across and 60 pixels from the top,
    // while the page's middle is at 117.
    return {SAspect(kNormal, kFill).text(text, place(1, 0, 0, 60, true), black(), 3)};
}

// A page of the page deck: 320 by 234, selected by its sub-mode.
SWidget page(int number, bool container, SLook look, int subMode)
{
    // Parent 2 is the page deck's number in makeLayout(). Pages that further rows name as their
    // parent pass true for container; the leaf pages 20, 21, 22, 54 and 55 pass false.
    SWidget row = panel(number, 2, 0, 0, CWindowFrame::WIDTH, CWindowFrame::HEIGHT);
    if (container)
        row.asContainer();
    return row.look(std::move(look)).userValue(static_cast<float>(subMode));
}

// A full-size card of a deck.
SWidget card(int number, int parent)
{
    return panel(number, parent, 0, 0, CWindowFrame::WIDTH, CWindowFrame::HEIGHT)
        .asContainer()
        .look(plain());
}

// A two-frame slide show of 16 ticks.
SWidget twoFrames(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return deck(number, parent, x, y, width, height).look(plain()).slideShow(16, true);
}

// A frame of a two-frame deck showing an arrow in its fixed or model slot at the bottom right.
SWidget arrowFrame(int number, int parent, uint16_t width, uint16_t height, const char* arrow,
                   bool modelSlot)
{
    SAspect aspect(kNormal, kFill);
    if (modelSlot)
        aspect.modelBitmap(arrow, place(2, 0, 2, 0, false));
    else
        aspect.bitmap(arrow, place(2, 0, 2, 0, false));
    return panel(number, parent, 0, 0, width, height).asContainer().look({aspect});
}

SWidget blankFrame(int number, int parent, uint16_t width, uint16_t height)
{
    return panel(number, parent, 0, 0, width, height).asContainer().look(plain());
}

// The moving part of an animation: thing id 1, its picture at the top left.
SWidget mover(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
              const char* name)
{
    return panel(number, parent, x, y, width, height)
        .thingId(1)
        .look(picture(name, place(0, 0, 0, 0, false)));
}

// Carries no action, so each row that uses it adds its own: row 13 sends the exit input, row 18
// goes back to card 0 and row 126 declines the pairing.
SWidget escKey(int number, int parent)
{
    return CWindowFrame::escKey(number, parent);
}

// The machine-state page's "esc": smaller, pressed without its picture.
SWidget smallEscKey(int number, int parent)
{
    SKeyLook look;
    look.pressedPicture = false;
    return CWindowFrame::escKey(number, parent, look, true).onClickClose();
}

SWidget textKey(int number, int parent, int16_t x, const char* text, ActionFactory request)
{
    // The colour 0xC618 packs red 24, green 48 and blue 24 out of 31, 63 and 31, a light grey.
    // While pressed, the text also changes from font 3 to font 2.
    return button(number, parent, x, 3, 31, 31)
        .look(
            {SAspect(kNormal, kButton).fill(rgb565(0xC618)).text(text, centredShrink(), black(), 3),
             SAspect(kPressed, kButtonPressed)
                 .fill(rgb(128, 255, 255))
                 .text(text, centredShrink(), black(), 2)})
        .onClick(request);
}

// A row of the observables or the tracker list: the item's text, no picture of its own.
SLook itemRowLook(int font, int selectedFont)
{
    // The three states share these placements, so text and picture do not shift when a row is
    // pressed or selected; only the colours change, and the font where selectedFont differs.
    const UIF::CUIFPlacement text = place(0, 4, 1, 0, true);
    const UIF::CUIFPlacement bitmap = place(0, 2, 1, 0, true);
    return {SAspect(kNormal, kButton)
                .fill(rgb565(0xC618))
                .modelText(text, black(), font)
                .modelBitmap(nullptr, bitmap),
            SAspect(kPressed, kButtonPressed)
                .fill(rgb(0, 255, 255))
                .modelText(text, rgb(0, 0, 255), font)
                .modelBitmap(nullptr, bitmap),
            SAspect(kSelected, kButton)
                .fill(rgb(0, 255, 0))
                .modelText(text, black(), selectedFont)
                .modelBitmap(nullptr, bitmap)};
}

// Called for the normal and the pressed state with the same content, so pressing a parameter row
// does not change its look. The fixed text stands 2 pixels from the left edge, the model's text 2
// pixels from the right.
SAspect parameterRowAspect(int state)
{
    return SAspect(state, kButton)
        .fill(rgb565(0xC618))
        .text("Param", place(0, 2, 1, 0, false), black(), 2)
        .modelText(place(2, 2, 1, 0, false), rgb(0, 0, 255), 2);
}

// The machine-state page's dialog bar with its delimiter, "esc", scroll keys and "SEW" and "SRC";
// the card's page keys follow.
std::vector<SWidget> stateBar(int number, int parent, int16_t upX, int16_t srcX)
{
    // Uses seven consecutive numbers, and the lists address the scroll keys as bar + 3 and bar +
    // 4, so the order here is fixed. For eBarD, 74, the rows take 74 to 80, and the card's page
    // key follows as 81.
    return {CWindowFrame::dialogBar(number, parent, true),
            CWindowFrame::delimiter(number + 1, number),
            smallEscKey(number + 2, number),
            CWindowFrame::scrollKey(number + 3, number, true, upX, 3),
            CWindowFrame::scrollKey(number + 4, number, false, 234, 3),
            textKey(number + 5, number, 3, "SEW", &requestSewing),
            textKey(number + 6, number, srcX, "SRC", &requestService)};
}

// The table, with the row numbers of the machine-state page's lists and keys named.
enum ERow
{
    // These values must equal the numbers the rows get below. The table counts from 1 to 134
    // without a gap and puts each parent before its children, so inserting a row means renumbering
    // what follows, here and in the literal numbers.
    eThreadingDeck = 4,
    eStateDeck = 65,
    eObservablesList = 67,
    eBarD = 74,
    eBarE = 83,
    eParameterList = 93,
    eTrackList = 107,
    eBarF = 114,
};

// The pages' user values are those of SHOWN_SUB_MODES, in the same order, plus the machine-state
// page's; the two lists have to stay in step when a page is added or removed.
CWindowLayout makeLayout()
{
    // Every picture that a row below names is in this list. The esc, scroll and page-key pictures
    // are named by no row here, as those keys come from CWindowFrame. ANIMATION_18 has no colour
    // key, and FEEDDOGDOWN is keyed by yellow.
    CWindowLayout layout{{{"MANUALTHREADING"},
                          CWindowLayout::unkeyed("ANIMATION_18"),
                          {"THREAD_NEEDLE2"},
                          {"THREAD_NEEDLE1"},
                          {"ESC"},
                          {"ANIMATION_63"},
                          {"ANIMATION_100"},
                          {"ARROW_SMALL_UP"},
                          {"PRESSERFOOT_BIG"},
                          {"ARROW_SMALL_DOWN"},
                          CWindowLayout::keyedBy("FEEDDOGDOWN", 255, 255, 0),
                          {"LOCKED"},
                          {"ARROW_DOWN_ENABLED"},
                          {"LIGHT"},
                          {"OFF"},
                          {"BOBBIN_WINDING"},
                          {"HOURGLASS_SMALL"},
                          {"ANIMATION_24_2"},
                          {"ANIMATION_62"},
                          {"SCROLLUP"},
                          {"SCROLL_UP_DISABLED"},
                          {"SCROLLDOWN"},
                          {"SCROLL_DOWN_DISABLED"},
                          {"NEXT_PAGE_ENABLED"},
                          {"NEXT_PAGE_DISABLED"},
                          {"PREVIOUS_PAGE_ENABLED"},
                          {"PREVIOUS_PAGE_DISABLED"},
                          {"SUBMODE_PAIRING_WIRELESS_FOOT_CONTROL"},
                          {"ZLT_UPDA"}},
                         {}};
    std::vector<SWidget>& w = layout.widgets;
    auto add = [&w](SWidget row) { w.push_back(std::move(row)); };
    auto addAll = [&w](std::vector<SWidget> rows) {
        for (SWidget& row : rows)
            w.push_back(std::move(row));
    };

    add(CWindowFrame::root(1, UIF::eAspectFrame)
            .look({SAspect(kNormal, UIF::eAspectFrame)
                       .fill(rgb565(0xFFE0))
                       .text("Mode not visually supported!", centredShrink(), black(), 3)
                       .bitmap(nullptr, centred())}));
    // Mode 1 goes with the user values set by page(): a model value of 146 brings up row 23,
    // wherever it stands in the table. Decks 58 and 65 use mode 0 over cards without user values,
    // where a card is known by its place, counted from 0.
    add(CWindowFrame::pageDeck(2, 1, &subModeModel).selectMode(1));

    // Threading: the automatic card, or the manual one; the deck starts on card 0 when shown.
    add(page(3, true, plain(), 137));
    // The show action targets the deck itself; without it the page could come back on the manual
    // card where the user left it.
    add(deck(eThreadingDeck, 3, 0, 0, 320, 234)
            .look(plain())
            .action({SAction::eShow, SAction::eSelectPage, nullptr, eThreadingDeck, 0}));
    add(card(5, eThreadingDeck).onShow(&sendEmptyInput));
    // This key sends no message itself. Selecting card 1 shows row 14, whose show action sends the
    // manual-threading input; hiding that card sends the empty input again.
    add(button(6, 5, 273, 81, 40, 35)
            .look({SAspect(kNormal, kButton)
                       .fill(rgb565(0xC618))
                       .bitmap("MANUALTHREADING", centred()),
                   SAspect(kPressed, kButtonPressed)})
            .selectsPage(eThreadingDeck, 1));
    add(CWindowFrame::box(7, 5, 27, 9, 229, 175)
            .asContainer()
            .look({SAspect(kNormal, UIF::eAspectChamfered)
                       .frame(rgb(128, 128, 128))
                       .bitmap("ANIMATION_18", centred())}));
    add(CWindowFrame::dialogBar(8, 5));
    add(CWindowFrame::delimiter(9, 8));
    add(deck(10, 8, 5, 6, 31, 31).look(plain()).slideShow(18, true));
    add(panel(11, 10, 0, 0, 31, 31).look(picture("THREAD_NEEDLE2")));
    add(panel(12, 10, 0, 0, 31, 31).look(picture("THREAD_NEEDLE1")));
    add(escKey(13, 8).onClick(&sendExit));
    add(card(14, eThreadingDeck).onShow(&sendManualThreading).onHide(&sendEmptyInput));
    add(CWindowFrame::dialogBar(15, 14));
    add(panel(16, 15, 5, 6, 31, 31).look(picture("MANUALTHREADING")));
    add(CWindowFrame::delimiter(17, 15));
    add(escKey(18, 15).named("w0266").selectsPage(eThreadingDeck, 0));
    // With no key at the right of this card, the box is centred: (320 - 229) / 2 gives 45.
    add(CWindowFrame::box(19, 14, 45, 9, 229, 175)
            .asContainer()
            .look({SAspect(kNormal, UIF::eAspectChamfered)
                       .frame(rgb(128, 128, 128))
                       .bitmap("ANIMATION_63", centred())}));

    // Three sub-modes share one picture, yet each needs its own row because a page carries a
    // single user value.
    add(page(20, false, picture("ANIMATION_100"), 138));
    add(page(21, false, picture("ANIMATION_100"), 143));
    add(page(22, false, picture("ANIMATION_100"), 144));

    // The presser foot: 12 pixels lower in the first frame when raised, 11 when lowered.
    add(page(23, true, blackTextAbove("Raising Presser Foot..."), 146));
    add(twoFrames(24, 23, 137, 94, 32, 40));
    add(arrowFrame(25, 24, 32, 40, "ARROW_SMALL_UP", false));
    // In the low position the foot stands exactly on the frame's lower edge, 12 + 28 = 40, so a
    // larger offset would push it out of the frame.
    add(mover(26, 25, 0, 12, 26, 28, "PRESSERFOOT_BIG"));
    add(blankFrame(27, 24, 32, 40));
    add(mover(28, 27, 0, 0, 26, 28, "PRESSERFOOT_BIG"));
    add(page(29, true, blackTextAbove("Lowering Presser Foot..."), 147));
    add(twoFrames(30, 29, 141, 98, 32, 40));
    add(arrowFrame(31, 30, 32, 40, "ARROW_SMALL_DOWN", true));
    add(mover(32, 31, 0, 0, 26, 28, "PRESSERFOOT_BIG"));
    add(blankFrame(33, 30, 32, 40));
    add(mover(34, 33, 0, 11, 26, 28, "PRESSERFOOT_BIG"));

    // The feed dog under the foot, 8 pixels apart in its two frames.
    add(page(35, true, blackTextAbove("Raising Feed Dog..."), 148));
    // The foot is a child of the page and not of a frame, so it stands still while the feed dog
    // moves. It ends at 98 + 28 = 126, three pixels above the deck at 129.
    add(panel(36, 35, 143, 98, 24, 28).thingId(1).look(picture("PRESSERFOOT_BIG")));
    add(twoFrames(37, 35, 140, 129, 30, 14));
    add(arrowFrame(38, 37, 30, 14, "ARROW_SMALL_UP", false));
    add(mover(39, 38, 0, 8, 24, 6, "FEEDDOGDOWN"));
    add(blankFrame(40, 37, 30, 14));
    add(mover(41, 40, 0, 0, 24, 6, "FEEDDOGDOWN"));
    add(page(42, true, blackTextAbove("Lowering Feed Dog..."), 149));
    add(panel(43, 42, 141, 100, 24, 28).thingId(1).look(picture("PRESSERFOOT_BIG")));
    add(twoFrames(44, 42, 139, 129, 30, 14));
    add(arrowFrame(45, 44, 30, 14, "ARROW_SMALL_DOWN", true));
    add(mover(46, 45, 0, 0, 24, 6, "FEEDDOGDOWN"));
    add(blankFrame(47, 44, 30, 14));
    add(mover(48, 47, 0, 8, 24, 6, "FEEDDOGDOWN"));

    // The locked machine: the time over the lock, a blinking arrow.
    add(page(49, true, {SAspect(kNormal, kFill).fill(rgb(0, 0, 0)).bitmap("LOCKED", centred())},
             150));
    add(panel(50, 49, 142, 104, 38, 26)
            .bind(SModel::logic(&clockModel))
            .look({SAspect(kNormal, kFill)
                       .modelText(place(1, 0, 2, 0, true), rgb(255, 255, 255), 3)}));
    add(deck(51, 49, 237, 205, 33, 29).look(plain()).slideShow(22, true));
    add(panel(52, 51, 0, 0, 33, 29)
            .look({SAspect(kNormal, kFill)
                       .fill(rgb(255, 255, 255))
                       .modelBitmap("ARROW_DOWN_ENABLED", centred())}));
    add(panel(53, 51, 0, 0, 33, 29).look(plain()));

    add(page(54, false, blackText("Turning out hook..."), 140));
    add(page(55, false, blackText("Turning in hook..."), 141));

    // The hook turned out: the light as it was before comes back when the page goes.
    add(page(56, true, plain(), 142));
    // The save runs when the button is shown and the restore when it is hidden, so a change made
    // with this button lasts only while the page is up.
    add(SWidget(57, EWidget::ValueButton, 56, 273, 196, 40, 35)
            .bind(SModel::parameter(PARI::TAV_SEWING_LIGHT_IS_ON))
            .look({SAspect(kNormal, kButton)
                       .fill(rgb565(0xC618))
                       .bitmap("LIGHT", centred())
                       .modelBitmap("OFF", place(1, 0, 0, 5, false)),
                   SAspect(kPressed, kButtonPressed)
                       .fill(rgb(128, 255, 255))
                       .bitmap("LIGHT", centredShrink())})
            .onShow(&saveSewingLight)
            .onHide(&restoreSewingLight));
    // The winder key is on the second card and the first is empty, so whether the key can be seen
    // depends on the parameter this deck is bound to.
    add(deck(58, 56, 223, 196, 40, 35)
            .bind(SModel::parameter(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED))
            .look(plain())
            .selectMode(0));
    add(panel(59, 58, 0, 0, 40, 35).look(plain()));
    add(panel(60, 58, 0, 0, 40, 35).asContainer().look(plain()));
    add(button(61, 60, 0, 0, 40, 35)
            .look(
                {SAspect(kNormal, kButton).fill(rgb565(0xC618)).bitmap("BOBBIN_WINDING", centred()),
                 SAspect(kPressed, kButtonPressed)
                     .fill(rgb(0, 255, 255))
                     .bitmap("HOURGLASS_SMALL", centred())})
            .pressMode(kRepeat)
            .onClick(&startBobbinWinder));
    add(panel(62, 56, 2, 15, 180, 150)
            .look({SAspect(kNormal, kFill)
                       .fill(rgb(255, 255, 255))
                       .bitmap("ANIMATION_24_2", centred())}));
    add(panel(63, 56, 185, 15, 133, 150).look(picture("ANIMATION_62", place(2, 0, 1, 0, false))));

    // The machine-state page: observables, parameters, tracker.
    add(page(64, true, plain(), UICUtil::IUIWinSystemMode::MACHINE_STATE_PAGE));
    // No model is bound here: the page keys 81, 91, 92 and 121 change the card, selecting 0, 1 or
    // 2 in the order of rows 66, 82 and 106.
    add(deck(eStateDeck, 64, 0, 0, 320, 234).look(plain()).selectMode(0));

    add(card(66, eStateDeck));
    // The scroll step equals the number of row buttons, six, so a step replaces the whole visible
    // set. The keys are given by number because their rows enter the table only with stateBar()
    // below.
    add(SWidget(eObservablesList, EWidget::List, 66, 3, 2, 314, 195)
            .bind(SModel::logic(&observablesModel))
            .asContainer()
            .styled("list")
            .look(plain())
            .scrollStep(6)
            .scrollKeys(eBarD + 3, eBarD + 4));
    for (int row = 0; row < 6; ++row)
    {
        // The tops follow a pitch of 31.2 pixels, rounded: 3 x 31.2 = 93.6 gives 94. The last row
        // ends at 156 + 31 = 187, inside the list's height of 195.
        static constexpr int16_t ys[] = {0, 31, 62, 94, 125, 156};
        add(button(68 + row, eObservablesList, 0, ys[row], 314, 31).look(itemRowLook(3, 3)));
    }
    addAll(stateBar(eBarD, 66, 195, 36));
    add(CWindowFrame::pageKey(81, eBarD, false, 147, 3).selectsPage(eStateDeck, 1));

    add(card(82, eStateDeck));
    addAll(stateBar(eBarE, 82, 200, 36));
    // The label reaches to the page keys, moved right up to the scroll keys, so "Params" (42
    // pixels) fits on it.
    add(panel(90, eBarE, 69, 3, 44, 31)
            .look({SAspect(kNormal, kFill).text("Params", centredShrink(), black(), 2)}));
    add(CWindowFrame::pageKey(91, eBarE, true, 114, 3).selectsPage(eStateDeck, 0));
    add(CWindowFrame::pageKey(92, eBarE, false, 157, 3).selectsPage(eStateDeck, 2));
    add(SWidget(eParameterList, EWidget::List, 82, 3, 2, 314, 195)
            .bind(SModel::logic(&parameterListModel))
            .asContainer()
            .styled("list")
            .look(plain())
            .scrollStep(12)
            .scrollKeys(eBarE + 3, eBarE + 4));
    for (int row = 0; row < 12; ++row)
    {
        // Half the pitch of the observables list, 15.6 pixels: 9 x 15.6 = 140.4 gives 140. Where
        // two tops are only 15 apart, as at 47 and 62, a 16-pixel row overlaps the next by one
        // pixel.
        static constexpr int16_t ys[] = {0, 16, 31, 47, 62, 78, 94, 109, 125, 140, 156, 172};
        add(button(94 + row, eParameterList, 0, ys[row], 314, 16)
                .look({parameterRowAspect(kNormal), parameterRowAspect(kPressed)}));
    }

    add(card(106, eStateDeck));
    // Leaves the upper part of the card to panel 122, which ends at 3 + 142 = 145. Its lower edge,
    // 146 + 51 = 197, is that of the other two lists, 2 + 195.
    add(SWidget(eTrackList, EWidget::List, 106, 3, 146, 314, 51)
            .bind(SModel::logic(&trackerModel))
            .asContainer()
            .styled("list")
            .look(plain())
            .scrollStep(6)
            .scrollKeys(eBarF + 3, eBarF + 4));
    // Two columns, so the longest trace parameter's name ("TR_LTO_ADJ_INCREMENTS", 152 pixels
    // in the selected row's bold font) stays on its row's one line.
    for (int row = 0; row < 6; ++row)
    {
        // Filled by column: items 0 to 2 go down the left one and 3 to 5 down the right one, which
        // starts at half the list's width, 314 / 2 = 157.
        static constexpr int16_t xs[] = {0, 0, 0, 157, 157, 157};
        static constexpr int16_t ys[] = {0, 17, 33, 0, 17, 33};
        add(button(108 + row, eTrackList, xs[row], ys[row], 157, 17).look(itemRowLook(2, 3)));
    }
    addAll(stateBar(eBarF, 106, 200, 35));
    add(CWindowFrame::pageKey(121, eBarF, true, 104, 3).selectsPage(eStateDeck, 1));
    add(panel(122, 106, 3, 3, 314, 142)
            .bind(SModel::logic(&trackerModel))
            .look({SAspect(kNormal, UIF::eAspectFrame)
                       .fill(rgb565(0xC618))
                       .frame(rgb(128, 128, 128))}));

    // Pairing a wireless foot control: "esc" declines.
    add(page(123, true, picture("SUBMODE_PAIRING_WIRELESS_FOOT_CONTROL"), 151));
    add(CWindowFrame::dialogBar(124, 123));
    add(CWindowFrame::delimiter(125, 124));
    add(escKey(126, 124).onClick(&declinePairing));

    // The stitch regulator's firmware update: two blue dots running at either end of a strip.
    add(page(127, true, plain(), 101));
    add(panel(128, 127, 176, 71, 55, 75).look(picture("ZLT_UPDA")));
    // The dot sits at 0 in the first frame and at 50 in the second, where it ends at 60 in a strip
    // 61 wide. On the page it jumps between 132 and 182.
    add(twoFrames(129, 127, 132, 105, 61, 12));
    add(blankFrame(130, 129, 61, 12));
    add(panel(131, 130, 0, 0, 10, 10)
            .thingId(1)
            .look({SAspect(kNormal, UIF::eAspectEllipse).fill(rgb(0, 0, 255))}));
    add(blankFrame(132, 129, 61, 12));
    add(panel(133, 132, 50, 0, 10, 10)
            .thingId(1)
            .look({SAspect(kNormal, UIF::eAspectEllipse).fill(rgb(0, 0, 255))}));
    add(panel(134, 127, 98, 91, 36, 36).look(picture("HOURGLASS_SMALL")));
    return layout;
}

} // namespace systemmodelayout

const CWindowLayout& CUIWinSystemMode::layout()
{
    // Built on the first call and kept until the program ends; C++ runs this initialiser once. The
    // rows refer to models and actions through factory functions and parameter ids, not through a
    // window, so one table can serve every window.
    static const CWindowLayout table = systemmodelayout::makeLayout();
    return table;
}

UIF::CUIFWidget* CUIWinSystemMode::createLayout()
{
    // Passing this window lets the factories fetch its models and actions, so a tree is tied to
    // the window being opened while the shared table stays unchanged.
    return CWindowBuilder::build(layout(), *this);
}

} // namespace UICKR7
