// The message-box window's table: the frame, then the eleven cards in the order 0, 5, 2, 3, 4,
// 7, 8, 1, 6, 9, 10, and the models and actions its widgets take from the box. The keyboard's
// 158 keys are written as six grids of bytes and turned into rows here; everything else is one
// row per widget. Built once, read on the window thread.
#include "ui_app/UICKR7/CUIWinMsgBox.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/CUIActionSendMsg.h"

#include <utility>

namespace UICKR7
{

// Named, not anonymous: the unity build puts other windows' helpers into the same unit.
namespace msgboxlayout
{

// The key grids, in Windows-1252 bytes.
const char* const kPage0[4][8] = {{"A", "B", "C", "D", "E", "F", "G", "H"},
                                  {"I", "J", "K", "L", "M", "N", "O", "P"},
                                  {"Q", "R", "S", "T", "U", "V", "W", "X"},
                                  {"Y", "Z", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
const char* const kPage1[4][8] = {{"a", "b", "c", "d", "e", "f", "g", "h"},
                                  {"i", "j", "k", "l", "m", "n", "o", "p"},
                                  {"q", "r", "s", "t", "u", "v", "w", "x"},
                                  {"y", "z", "\xDF", nullptr, nullptr, nullptr, nullptr, nullptr}};
const char* const kPage2[4][8] = {
    {"\xC4", "\xC0", "\xC1", "\xC2", "\xC3", "\xC5", "\xC6", "\xC7"},
    {"\xD0", "\xCB", "\xC8", "\xC9", "\xCA", "\xCF", "\xCC", "\xCD"},
    {"\xCE", "\xD1", "\xD6", "\xD2", "\xD3", "\xD4", "\xD5", "\xD8"},
    {"\xDC", "\xD9", "\xDA", nullptr, nullptr, "\xDB", "\xDD", "\xDE"}};
const char* const kPage3[4][8] = {
    {"\xE4", "\xE0", "\xE1", "\xE2", "\xE3", "\xE5", "\xE6", "\xE7"},
    {"\xF0", "\xEB", "\xE8", "\xE9", "\xEA", "\xEF", "\xEC", "\xED"},
    {"\xEE", "\xF1", "\xF6", "\xF2", "\xF3", "\xF4", "\xF5", "\xF8"},
    {"\xFC", "\xF9", "\xFA", nullptr, nullptr, "\xFB", "\xFD", "\xFE"}};
const char* const kPage4[4][8] = {{"1", "2", "3", "4", "5", "6", "7", "8"},
                                  {"9", "0", "$", "\x80", "\xA3", "\xA5", "\xFF", "\xA2"},
                                  {"%", "&", "=", "+", "-", ":", "*", "."},
                                  {",", ";", "_", nullptr, nullptr, "/", "\\", nullptr}};
const char* const kPage5[4][8] = {
    {"@", "#", "?", "!", "'", "\"", "\xA1", "\xBF"},
    {"(", ")", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};

CUIWinMsgBox& box(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinMsgBox&>(window);
}

UIF::CUIFPresentationModel* typeModel(UICI::IUIWinAdapter& window)
{
    return box(window).getBoxTypeModel();
}

UIF::CUIFPresentationModel* messageModel(UICI::IUIWinAdapter& window)
{
    return box(window).getMessageModel();
}

UIF::CUIFPresentationModel* textModel(UICI::IUIWinAdapter& window)
{
    return box(window).getTextEntryModel();
}

// The installed languages; none without a bitmap stream factory.
UIF::CUIFPresentationModel* languageModel(UICI::IUIWinAdapter&)
{
    if (UIF::IUIFBitmapStreamFactory* factory = UIF::getBitmapStreamFactory())
        if (UIF::CUIFValueModel* languages = factory->createLanguageModel())
            return languages;
    auto* none = new UIF::CUIFDefaultValueModel();
    none->setMinimum(0.0f);
    none->setMaximum(-1.0f);
    none->setValue(-1.0f);
    return none;
}

UIF::IUIFActionCB* confirmAction(UICI::IUIWinAdapter& window)
{
    return box(window).createConfirmationAction(UICUtil::IUIWinMsgBox::kConfirmed);
}

UIF::IUIFActionCB* cancelAction(UICI::IUIWinAdapter& window)
{
    return box(window).createConfirmationAction(UICUtil::IUIWinMsgBox::kCancelled);
}

UIF::IUIFActionCB* addTextAction(UICI::IUIWinAdapter& window, const char* text)
{
    return box(window).getTextEntryModel()->createAddTextAction(text);
}

UIF::IUIFActionCB* clearAction(UICI::IUIWinAdapter& window)
{
    return box(window).getTextEntryModel()->createClearAction();
}

UIF::IUIFActionCB* backSpaceAction(UICI::IUIWinAdapter& window)
{
    return box(window).getTextEntryModel()->createBackSpaceAction();
}

// Stores the parameter sets, so a language chosen is kept with them.
UIF::IUIFActionCB* saveSettingsAction(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionSendMsg("CMsgPARSaveParameterSettings", "");
}

constexpr int kNormal = UIF::eVisualNormal;
constexpr int kPressed = UIF::eVisualHighlighted;
constexpr int kFill = UIF::eAspectFill;
constexpr int kFrame = UIF::eAspectFrame;
constexpr int kButton = UIF::eAspectButton;
constexpr int kButtonOther = UIF::eAspectButtonOther;
constexpr int kChamfered = UIF::eAspectChamfered;
constexpr int kRepeat = UIF::CUIFClickable::ePressRepeat;

SColour keyGrey()
{
    return rgb565(0xC618);
}
SColour paleCyan()
{
    return rgb(128, 255, 255);
}
SColour blue()
{
    return rgb(0, 0, 255);
}
SColour boxFrame()
{
    return rgb(92, 92, 92);
}
const SKeyLook kDialogKey{keyGrey(), rgb(0, 255, 255), true};

SLook plain()
{
    return {SAspect(kNormal, kFill)};
}
SLook frameOnly()
{
    return {SAspect(kNormal, kFrame)};
}
// A picture alone in the middle of the widget (or where the placement says).
SLook picture(const char* name, const UIF::CUIFPlacement& placement = centred())
{
    return {SAspect(kNormal, kFill).bitmap(name, placement)};
}
// A key with a bold label, the regular face while pressed.
SLook labelKey(const char* label)
{
    return {
        SAspect(kNormal, kButton).fill(keyGrey()).text(label, centredShrink(), black(), 3),
        SAspect(kPressed, kButtonOther).fill(paleCyan()).text(label, centredShrink(), black(), 2)};
}
SLook spaceKey()
{
    return {SAspect(kNormal, kButton).fill(keyGrey()),
            SAspect(kPressed, kButtonOther).fill(paleCyan())};
}
SLook tab(const char* label)
{
    return {
        SAspect(kNormal, kButton).text(label, centredShrink(), black(), 3),
        SAspect(kPressed, kButtonOther).fill(paleCyan()).text(label, centredShrink(), black(), 3)};
}
// The keyboard's text field and the number pad's number field.
SLook entryField()
{
    return {SAspect(kNormal, kButton).modelText(place(0, 4, 1, 0, true), blue(), 3),
            SAspect(kPressed, kButtonOther)
                .fill(paleCyan())
                .modelText(place(0, 6, 1, 0, true), black(), 2)};
}
SLook backSpaceKey()
{
    return {SAspect(kNormal, kButton).fill(keyGrey()).bitmap("BACKSPACE", centred()),
            SAspect(kPressed, kButtonOther).fill(paleCyan()).bitmap("BACKSPACE", centred())};
}
SLook message()
{
    return {SAspect(kNormal, kChamfered).frame(boxFrame()).modelText(centredShrink(), black(), 3)};
}
SLook switchMessage(const char* picture)
{
    return {SAspect(kNormal, kChamfered)
                .frame(boxFrame())
                .modelText(place(0, 5, 1, 0, true), black(), 3)
                .bitmap(picture, place(0, 10, 1, 0, true))};
}
SLook trashCanMessage()
{
    return {SAspect(kNormal, kChamfered)
                .frame(boxFrame())
                .modelText(place(1, 0, 0, 40, false), blue(), 3)
                .modelBitmap(nullptr, place(1, 0, 0, 30, false))};
}
SLook languageRow()
{
    return {SAspect(kNormal, kButton)
                .fill(keyGrey())
                .modelText(centred(), black(), 3)
                .modelBitmap(nullptr, place(0, 3, 1, 0, true)),
            SAspect(kPressed, kButtonOther)
                .fill(rgb(0, 255, 255))
                .modelText(centred(), blue(), 3)
                .modelBitmap(nullptr, place(0, 3, 1, 0, true))};
}

SWidget panel(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(0, EWidget::Panel, parent, x, y, width, height);
}
SWidget button(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(0, EWidget::ActionButton, parent, x, y, width, height);
}

// The rows in build order; add numbers each row.
class CTable
{
public:
    int add(SWidget row)
    {
        row.number = static_cast<int>(m_rows.size()) + 1;
        m_rows.push_back(std::move(row));
        return m_rows.back().number;
    }
    SWidget& row(int number) { return m_rows[static_cast<size_t>(number - 1)]; }
    std::vector<SWidget> take() { return std::move(m_rows); }

private:
    std::vector<SWidget> m_rows;
};

// A card of the top deck: its box type as user value.
int card(CTable& t, int deck, int boxType, SLook look = plain())
{
    return t.add(CWindowFrame::page(0, deck, true)
                     .look(std::move(look))
                     .userValue(static_cast<float>(boxType)));
}

int messagePanel(CTable& t, int parent, SLook look, int16_t y = 14, uint16_t height = 163)
{
    return t.add(panel(parent, 14, y, 291, height)
                     .bind(SModel::logic(&messageModel))
                     .styled("_box")
                     .look(std::move(look)));
}

int dialogBar(CTable& t, int parent)
{
    const int bar = t.add(CWindowFrame::dialogBar(0, parent));
    t.add(CWindowFrame::delimiter(0, bar));
    return bar;
}

void okKey(CTable& t, int bar, int16_t x = 223)
{
    SWidget ok = CWindowFrame::okKey(0, bar, kDialogKey).onClick(&confirmAction);
    ok.x = x;
    t.add(std::move(ok));
}

void escKey(CTable& t, int bar)
{
    t.add(CWindowFrame::escKey(0, bar, kDialogKey).onClick(&cancelAction));
}

void questionIcon(CTable& t, int bar)
{
    t.add(panel(bar, 12, 6, 32, 32).look(picture("QUESTIONMARK")));
}

void plainMessageCard(CTable& t, int deck)
{
    const int c = card(t, deck, 0);
    messagePanel(t, c, message());
    okKey(t, dialogBar(t, c), 273);
}

// The tab list drives the page deck's model once the tree is complete.
void keyboardCard(CTable& t, int deck)
{
    const int c = card(t, deck, 5);
    const int pages = t.add(SWidget(0, EWidget::CardDeck, c, 0, 41, 320, 155)
                                .asContainer()
                                .styled("list")
                                .look(frameOnly()));
    for (int p = 0; p < CUIWinMsgBox::kPages; ++p)
    {
        const int page = t.add(panel(pages, 0, 0, 320, 155).asContainer().look(plain()));
        const auto& keys = CUIWinMsgBox::keyPage(p);
        for (int r = 0; r < CUIWinMsgBox::kRows; ++r)
            for (int col = 0; col < CUIWinMsgBox::kColumns; ++col)
                if (const char* key = keys[r][col])
                    t.add(button(page, static_cast<int16_t>(4 + 39 * col),
                                 static_cast<int16_t>(39 * r), 37, 37)
                              .look(labelKey(key))
                              .onClick(&addTextAction, key));
        t.add(button(page, 121, 117, 76, 37)
                  .look(spaceKey())
                  .onClick(&addTextAction, CUIWinMsgBox::SPACE));
    }
    t.add(button(c, 4, 2, 271, 37)
              .bind(SModel::logic(&textModel))
              .styled("list")
              .look(entryField())
              .onClick(&clearAction));
    t.add(button(c, 277, 2, 37, 37)
              .look(backSpaceKey())
              .onClick(&backSpaceAction)
              .pressMode(kRepeat));
    const int tabs = t.add(SWidget(0, EWidget::List, c, 0, 198, 237, 36)
                               .asContainer()
                               .look(frameOnly())
                               .scrollStep(1)
                               .modelFrom(pages));
    for (int i = 0; i < CUIWinMsgBox::kPages; ++i)
        t.add(button(tabs, static_cast<int16_t>(4 + 39 * i), 0, 37, 35)
                  .look(tab(CUIWinMsgBox::TAB_LABELS[i])));
    SWidget ok = CWindowFrame::okKey(0, c, kDialogKey).onClick(&confirmAction);
    ok.x = 238;
    ok.y = 198;
    ok.width = 39;
    t.add(std::move(ok));
    SWidget esc = CWindowFrame::escKey(0, c, kDialogKey).onClick(&cancelAction);
    esc.x = 279;
    esc.y = 198;
    esc.width = 39;
    t.add(std::move(esc));
}

void questionCard(CTable& t, int deck)
{
    const int c = card(t, deck, 2);
    messagePanel(t, c, message());
    const int bar = dialogBar(t, c);
    okKey(t, bar);
    escKey(t, bar);
    questionIcon(t, bar);
}

void switchCard(CTable& t, int deck, int boxType, const char* picture)
{
    const int c = card(t, deck, boxType);
    messagePanel(t, c, switchMessage(picture));
    const int bar = dialogBar(t, c);
    questionIcon(t, bar);
    okKey(t, bar);
    escKey(t, bar);
}

void trashCanCard(CTable& t, int deck)
{
    const int c = card(t, deck, 7);
    const int message = messagePanel(t, c, trashCanMessage());
    t.row(message).asContainer();
    const int animation = t.add(SWidget(0, EWidget::CardDeck, message, 105, 108, 74, 50)
                                    .asContainer()
                                    .look(plain())
                                    .slideShow(20, true));
    // The arrow moves over the can while the lid comes down onto it.
    for (const auto& [arrowX, lidY] : {std::pair<int16_t, int16_t>{8, 0}, {39, 12}})
    {
        const int slide = t.add(panel(animation, 0, 0, 74, 50).asContainer().look(plain()));
        t.add(panel(slide, arrowX, 17, 18, 7).thingId(1).look(picture("ARROW_SMALL_RIGHT")));
        t.add(panel(slide, 33, 23, 30, 27)
                  .look(picture("TRASHCAN_OPENED", place(1, 0, 0, 0, false))));
        t.add(panel(slide, 33, lidY, 30, 13).thingId(2).look(picture("TRASHCAN_CAP")));
    }
    const int bar = dialogBar(t, c);
    questionIcon(t, bar);
    okKey(t, bar);
    escKey(t, bar);
}

void noticeCard(CTable& t, int deck)
{
    const int c = card(t, deck, 8);
    messagePanel(t, c, message(), 13, 208);
}

void dismissibleCard(CTable& t, int deck)
{
    const int c = card(t, deck, 1);
    messagePanel(t, c, message());
    escKey(t, dialogBar(t, c));
}

void numberPadCard(CTable& t, int deck)
{
    const int c = card(t, deck, 6);
    const int digits = t.add(SWidget(0, EWidget::CardDeck, c, 79, 41, 165, 149)
                                 .asContainer()
                                 .styled("list")
                                 .look(frameOnly()));
    const int keys = t.add(panel(digits, 0, 0, 165, 149).asContainer().look(plain()));
    static const struct
    {
        const char* digit;
        int16_t x;
        int16_t y;
    } kDigits[] = {{"1", 21, 0},   {"2", 64, 0},  {"3", 107, 0}, {"4", 21, 37},  {"5", 64, 37},
                   {"6", 107, 37}, {"7", 21, 74}, {"8", 64, 74}, {"9", 107, 74}, {"0", 64, 111}};
    for (const auto& key : kDigits)
        t.add(button(keys, key.x, key.y, 40, 35)
                  .look(labelKey(key.digit))
                  .onClick(&addTextAction, key.digit));
    t.add(button(c, 101, 3, 125, 35)
              .bind(SModel::logic(&textModel))
              .styled("list")
              .look(entryField())
              .onClick(&clearAction));
    t.add(button(c, 229, 3, 37, 35)
              .look(backSpaceKey())
              .onClick(&backSpaceAction)
              .pressMode(kRepeat));
    const int bar = dialogBar(t, c);
    okKey(t, bar);
    escKey(t, bar);
    t.add(panel(bar, 3, 3, 39, 37).look(picture("SELECTIONBYNUMBER")));
    t.add(panel(c, 5, 3, 91, 35)
              .bind(SModel::logic(&messageModel))
              .look({SAspect(kNormal, kFill).modelText(place(2, 0, 1, 0, true), black(), 3)}));
}

void fullScreenCard(CTable& t, int deck)
{
    const int c = card(t, deck, 9, {SAspect(kNormal, kFill).fill(rgb(255, 255, 255))});
    t.add(panel(c, 0, 0, 320, 234)
              .bind(SModel::logic(&messageModel))
              .look({SAspect(kNormal, kFill).modelText(centredShrink(), black(), 3)}));
    t.add(button(c, 0, 0, 320, 234).styled("self").look(plain()).onClick(&confirmAction));
}

void languageCard(CTable& t, int deck)
{
    const int c = card(t, deck, 10);
    t.row(c).onHide(&saveSettingsAction);
    const int bar = dialogBar(t, c);
    escKey(t, bar);
    t.add(panel(bar, 3, 5, 99, 33).look(picture("LANGUAGES", place(0, 0, 1, 0, false))));
    const int list = t.add(SWidget(0, EWidget::List, c, 3, 9, 260, 174)
                               .bind(SModel::logic(&languageModel))
                               .asContainer()
                               .styled("list")
                               .named("w4704")
                               .look(plain())
                               .scrollStep(5));
    for (int i = 0; i < 5; ++i)
        t.add(button(list, 0, static_cast<int16_t>(34 * i), 260, 32)
                  .look(languageRow())
                  .onClick(&confirmAction));
    const int up = t.add(CWindowFrame::scrollKey(0, c, true, 273, 62, 33, 32));
    const int down = t.add(CWindowFrame::scrollKey(0, c, false, 273, 97, 33, 32));
    t.row(list).scrollKeys(up, down);
}

CWindowLayout makeLayout()
{
    CTable t;
    const int root = t.add(SWidget(0, EWidget::Panel, 0, 0, 0, 320, 234)
                               .asContainer()
                               .styled("_wallpaper")
                               .look({SAspect(kNormal, kFill)
                                          .fill(rgb565(0xFFE0))
                                          .frame(black())
                                          .bitmap(nullptr, centred())}));
    const int deck = t.add(CWindowFrame::pageDeck(0, root, &typeModel).selectMode(1));
    plainMessageCard(t, deck);
    keyboardCard(t, deck);
    questionCard(t, deck);
    switchCard(t, deck, 3, "ON");
    switchCard(t, deck, 4, "OFF");
    trashCanCard(t, deck);
    noticeCard(t, deck);
    dismissibleCard(t, deck);
    numberPadCard(t, deck);
    fullScreenCard(t, deck);
    languageCard(t, deck);
    return CWindowLayout{{{"OK"},
                          {"ESC"},
                          {"BACKSPACE"},
                          {"QUESTIONMARK"},
                          {"ON"},
                          {"OFF"},
                          {"ARROW_SMALL_RIGHT"},
                          {"TRASHCAN_OPENED"},
                          {"TRASHCAN_CAP"},
                          {"SELECTIONBYNUMBER"},
                          {"LANGUAGES"},
                          {"SCROLLUP"},
                          {"SCROLL_UP_DISABLED"},
                          {"SCROLLDOWN"},
                          {"SCROLL_DOWN_DISABLED"}},
                         t.take()};
}

} // namespace msgboxlayout

const char* const CUIWinMsgBox::TAB_LABELS[kPages] = {"ABC",          "abc",   "\xC4\xC0\xC1",
                                                      "\xE4\xE0\xE1", "1,2,3", "@#"};

const CUIWinMsgBox::KeyPage& CUIWinMsgBox::keyPage(int page)
{
    TCSI_ASSERT(page >= 0 && page < kPages);
    static const KeyPage* const pages[kPages] = {&msgboxlayout::kPage0, &msgboxlayout::kPage1,
                                                 &msgboxlayout::kPage2, &msgboxlayout::kPage3,
                                                 &msgboxlayout::kPage4, &msgboxlayout::kPage5};
    return *pages[page];
}

const CWindowLayout& CUIWinMsgBox::layout()
{
    static const CWindowLayout table = [] {
        CWindowLayout made = msgboxlayout::makeLayout();
        // Of some 260 widgets a box shows a few dozen: the rest are made only when shown, and
        // of those made, only the shown ones make their looks.
        made.looksOnDemand = true;
        made.cardsOnDemand = true;
        return made;
    }();
    return table;
}

} // namespace UICKR7
