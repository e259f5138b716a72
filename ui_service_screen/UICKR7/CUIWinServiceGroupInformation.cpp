// The service information group (1): its menu and the machine's record, in one group deck on
// menu card 5, and the three test pages of the group: customer settings saved to and loaded from
// the card (20, 21), and the lubrication and service check (24).
//
// The group deck's ten cards: 0 the group menu, 1 page 1g, 2 the trace log, 3 the dealer's data
// (1i), 4 the customer's (1h), 5 to 9 the read-out pages 1a to 1e. A tile shows its card, each
// page's ESC card 0 again, and the menu's ESC the main menu without touching the group deck, so
// the group comes back on its menu. Page 1b holds a two-card deck (versions, technical notes)
// that keeps its card between visits. Everything shown is a parameter through the window's
// adapters; the editable rows open the value-entry box of their parameter.
//
// Page 24 restarts the lubrication count (a question first) and records a service; its decks
// return to their first card whenever it shows, and OK is its only way back. Pages 20 and 21
// start the test of their sub-mode with the large button and follow it on the state model.
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order.
#include "parameters/PARI/EParameterId.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"
#include "ui_subapps/UICSrc/CUIActionFillDealerDataFromFile.h"
#include "ui_subapps/UICSrc/CUIActionResetServiceStitches.h"
#include "ui_utilities/UICUtil/CUIActionEditParameter.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceInformation
{

using Layout = CUIWinServiceLayout;

// All looks of this group go through here, so the group's name stands in one place and the page
// code hands over only the column text.
SLook look(const char* column)
{
    return CUIWinServiceLooks::look("service information", column);
}

// ---- models and actions

template <int Id> UIF::IUIFActionCB* edit(UICI::IUIWinAdapter&)
{
    // The parameter is a template argument because the factory's signature has room for the window
    // alone. An id must therefore be a compile-time constant, which is why the pages with several
    // rows list their instances in arrays instead of computing them in a loop.
    return new UICUtil::CUIActionEditParameter(Id);
}

// The one way to the window's trace log: the list's model, the snapshot action and the write
// action are all taken from the log this returns, so page and keys work on the same entries.
UICUtil::CUITraceLog* traceLog(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getTraceLog(), "trace log");
}
// The log is itself a presentation model, so the list on the log page binds straight to it and the
// return needs only the conversion to the base type.
UIF::CUIFPresentationModel* traceLogModel(UICI::IUIWinAdapter& window)
{
    return traceLog(window);
}
// Unlike the edit actions, which are made with new here, this action is asked from the log. The
// log page runs it from onShow.
UIF::IUIFActionCB* snapshot(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(traceLog(window)->getDoSnapshotAction(), "snapshot action");
}
// The counterpart of snapshot: it belongs to the memory stick key of the log page and comes from
// the same log, so it writes what the page's onShow captured.
UIF::IUIFActionCB* writeLog(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(traceLog(window)->getWriteSnapshotAction(), "log write action");
}

// The path is fixed and relative; the doubled backslash is the C++ escape for a single one.
UIF::IUIFActionCB* fillDealerData(UICI::IUIWinAdapter&)
{
    return new UICSrc::CUIActionFillDealerDataFromFile("PC_CARD\\dealerdata.txt");
}
// Hangs on the service key of page 24 directly, without the question that guards the lubrication
// count.
UIF::IUIFActionCB* resetServiceStitches(UICI::IUIWinAdapter&)
{
    return new UICSrc::CUIActionResetServiceStitches();
}

// The language reset of page 1h: the language set to "Undefined", then the settings stored.
constexpr const char* LanguageScript =
    R"(<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element )"
    R"(TYPE="CCmdPARChangeParameter"><ParamName>"TAV_CURRENT_LANGUAGE"</ParamName><ParamValue )"
    R"(TYPE="VARIANT"><VARIANT_TYPE>4</VARIANT_TYPE><VARIANT_VALUE>"Undefined"</VARIANT_VALUE>)"
    R"(</ParamValue></Element></Commands></CCmdComposite></OBJECT>)";
// Kept apart from the language script because each is one composite command of its own. It names
// no parameter and only sends the save message, so it has to run after the change it is meant to
// store.
constexpr const char* SaveScript =
    R"(<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdMsg">)"
    R"(<Message TYPE = "CMsgPARSaveParameterSettings"></Message></Element></Commands>)"
    R"(</CCmdComposite></OBJECT>)";

// Drives the large button of pages 20 and 21; the status deck below it follows stateModel instead,
// so the button and the status text are fed by separate models.
UIF::CUIFPresentationModel* startStepModel(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelStartStep(), "start/step model");
}
// Selects the card of the status deck on pages 20 and 21, so the order in which settingsTestPage
// adds those cards has to agree with this model's values.
UIF::CUIFPresentationModel* stateModel(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelState(), "test-state model");
}

// ---- the group deck on menu card 5

// The table of the card, numbered as its rows are added.
class CTable
{
public:
    // Numbers count from 1, so an empty table answers 1 and a table with two rows answers 3.
    int next() const { return static_cast<int>(m_rows.size()) + 1; }
    // Adds the row and answers its number.
    int add(SWidget widget)
    {
        // Whatever number the widget was built with is overwritten, be it the 0 from widget() or
        // the one from Layout::card(). Position and number thus always agree, which at() relies
        // on.
        widget.number = next();
        m_rows.push_back(std::move(widget));
        return m_rows.back().number;
    }
    // Takes the row number, not the index: number 3 reads index 2. The access is range-checked.
    // Use the reference at once, because a later add may move the rows in memory and leave it
    // dangling.
    SWidget& at(int number) { return m_rows.at(static_cast<size_t>(number - 1)); }
    // Moves the rows out, so it is the last call on a table; next() and at() mean nothing useful
    // afterwards.
    Layout::SPage take() { return std::move(m_rows); }

private:
    // Rows are only appended, never inserted or removed, so a number answered by add stays right
    // until take. A parent has to be added before its children, since they need its number.
    Layout::SPage m_rows;
};

// Builds a row with the placeholder number 0; it becomes valid only once CTable::add has numbered
// it. A row pushed into a page by another way would keep the 0.
SWidget widget(EWidget type, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
               const char* column)
{
    return SWidget(0, type, parent, x, y, width, height).look(look(column));
}
// The bar is 300 wide from x 10, which leaves an equal margin of 10 on both sides of the 320 wide
// page. Only height and y differ between pages.
SWidget titleBar(int parent, int16_t y, uint16_t height, const char* title)
{
    const std::string column = std::string("title bar \"") + title + "\"";
    return widget(EWidget::Panel, parent, 10, y, 300, height, column.c_str());
}
// A panel without a click action, so the value can be read but not edited. Rows that open the
// entry box are built as action buttons instead.
SWidget valueField(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
                   const char* text, int id)
{
    const std::string column = std::string("value field \"") + text + "\"";
    return widget(EWidget::Panel, parent, x, y, width, height, column.c_str())
        .bind(SModel::parameter(id));
}
// Makes one full-size card of a deck. It is a container because everything on the page names it as
// parent. The card's index in the deck follows from the order in which such panels are added.
SWidget cardPanel(int deck, uint16_t width = 321)
{
    return widget(EWidget::Panel, deck, 0, 0, width, 234, "plain").asContainer();
}

// A fixed number, since the tiles and ESC keys of all pages need it. It holds only while
// serviceInfoMenu adds the deck as its second row; one more row before it would send every
// selectsPage to the wrong widget.
constexpr int GroupDeck = 2;

// The previous-card and next-card keys of a two-card deck, below it; disabled at its ends.
void addPageKeys(CTable& t, int parent, int deck)
{
    // The keys are children of the given parent, not of the deck, so they stay in view when the
    // deck turns its card. At y 196 they lie below decks that are 194 or 195 high.
    const int back =
        t.add(widget(EWidget::ActionButton, parent, 108, 196, 40, 35,
                     "model bitmap key `PREVIOUS_PAGE_ENABLED` (disabled `PREVIOUS_PAGE_DISABLED`)")
                  .pressMode(1));
    const int forward =
        t.add(widget(EWidget::ActionButton, parent, 168, 196, 40, 35,
                     "model bitmap key `NEXT_PAGE_ENABLED` (disabled `NEXT_PAGE_DISABLED`)")
                  .pressMode(1));
    // The deck was added before its keys and could not know their numbers then, so its row is
    // completed now. On page 24 the deck is row 3 and the keys are rows 22 and 23, which gives
    // scrollKeys(22, 23) on row 3.
    t.at(deck).scrollKeys(back, forward);
}

// Has to be the first page function called, so that its panel becomes card 0, the card backToMenu
// selects. The tiles lie in a grid of five columns about 60 apart and three rows 53 apart.
void groupMenu(CTable& t)
{
    const int menu = t.add(widget(EWidget::Panel, GroupDeck, 0, 0, 321, 234,
                                  "N: k1; P: k2, fill yellow, frame black; S: k2, fill red, frame "
                                  "black")
                               .asContainer());
    // Composes the column text from its parts: family, letter and picture "plain menu tile", "a"
    // and "AS1-A" give the look of the first tile. The parent is always the menu panel, captured
    // from above.
    auto tile = [&](int16_t x, int16_t y, const char* family, const char* letter,
                    const char* picture) {
        const std::string column = std::string(family) + " \"" + letter + "\" `" + picture + "`";
        return widget(EWidget::ActionButton, menu, x, y, 55, 50, column.c_str());
    };
    // Buttons with this look have no letter, no picture and no action. Together with the one just
    // below, which has its own look, they fill the third row of the grid.
    const char* blank = "N: k4, fill yellow; P: k6, frame mid-grey";
    t.add(
        widget(EWidget::ActionButton, menu, 252, 138, 55, 50, "N: k4, fill yellow; P: k6; S: k4"));
    t.add(widget(EWidget::ActionButton, menu, 192, 138, 55, 50, blank));
    // The number is the target's place in the order of page calls in serviceInfoMenu: tiles a to d
    // turn to cards 5 to 8, and tile e further down to card 9. Moving a page call means
    // renumbering here.
    t.add(tile(12, 32, "plain menu tile", "a", "AS1-A").selectsPage(GroupDeck, 5));
    t.add(tile(72, 32, "plain menu tile", "b", "AS1-B").selectsPage(GroupDeck, 6));
    t.add(tile(132, 32, "plain menu tile", "c", "AS1-C").selectsPage(GroupDeck, 7));
    t.add(tile(192, 32, "plain menu tile", "d", "AS1-D").selectsPage(GroupDeck, 8));
    // This tile has no picture; its word is a child panel. It must therefore be a container, and
    // its number is kept as that panel's parent.
    const int log = t.add(widget(EWidget::ActionButton, menu, 252, 85, 55, 50,
                                 R"(N: k4, fill yellow, text "j" L5/T+ text-blue f3; P: k6, )"
                                 R"(text "j" L5/T+ green f3)")
                              .asContainer()
                              .selectsPage(GroupDeck, 2));
    t.add(widget(EWidget::Panel, log, 10, 14, 38, 25, R"(N: k1, text "Log" C/M+ black f3)"));
    // The one tile here that leaves the group deck: it asks for sub-mode 24, whose page
    // information() lists as a test page. Its neighbours only turn to another card.
    t.add(tile(12, 85, "plain menu tile", "f", "AS1-F").onClick(SrcPage::subMode<24>));
    t.add(tile(132, 85, "plain menu tile", "h", "AS1-H").selectsPage(GroupDeck, 4));
    t.add(tile(193, 86, "plain menu tile", "i", "AS1-I").selectsPage(GroupDeck, 3));
    t.add(tile(72, 85, "plain menu tile", "g", "AS1-G").selectsPage(GroupDeck, 1));
    t.add(widget(EWidget::ActionButton, menu, 12, 138, 55, 50, blank));
    t.add(widget(EWidget::ActionButton, menu, 72, 138, 55, 50, blank));
    t.add(widget(EWidget::ActionButton, menu, 132, 138, 55, 50, blank));
    t.add(tile(252, 32, "selectable menu tile", "e", "SRC_4T").selectsPage(GroupDeck, 9));
    t.add(titleBar(menu, 3, 24, "1 Service Info"));
    // Its ESC: the main menu, through the navigation list.
    t.add(widget(EWidget::ActionButton, menu, 273, 196, 40, 35, "bitmap button `ESC`"));
}

// Turns the group deck to card 0 and asks for no sub-mode. The look can be chosen because pages 1g
// and the trace log use the toggle variant; place and size stay the same, so ESC never moves
// between pages.
SWidget backToMenu(int parent, const char* family = "bitmap button `ESC`")
{
    return widget(EWidget::ActionButton, parent, 273, 196, 40, 35, family)
        .selectsPage(GroupDeck, 0);
}

void settingsPage(CTable& t)
{
    const int page = t.add(cardPanel(GroupDeck));
    // This deck has a single card, which carries the whole content of the page and the show
    // action.
    const int deck = t.add(widget(EWidget::CardDeck, page, 0, 0, 320, 234, "plain").asContainer());
    // Sub-mode 1 is asked for each time this card shows, before either key below can ask for 20 or
    // 21. The request sits on this card and not on the group menu, so showing the menu alone does
    // not make it.
    const int card = t.add(widget(EWidget::Panel, deck, 0, 0, 320, 234, "plain")
                               .asContainer()
                               .onShow(SrcPage::subMode<1>));
    t.add(backToMenu(card, "bitmap toggle `ESC`"));
    t.add(widget(EWidget::ActionButton, card, 12, 61, 294, 40,
                 R"(N: k4, fill yellow, text "Save the customer settings" C/M+ black f3; P: k6, )"
                 R"(fill cyan, text "Save the customer settings" C/M+ black f2)")
              .onClick(SrcPage::subMode<20>));
    t.add(widget(EWidget::ActionButton, card, 12, 112, 294, 40,
                 R"(N: k4, fill yellow, text "Load the customer settings" C/M+ black f3; P: k6, )"
                 R"(fill cyan, text "Load the customer settings" C/M+ black f2)")
              .onClick(SrcPage::subMode<21>));
    t.add(widget(EWidget::Panel, card, 132, 183, 55, 46, R"(tile label "g" `AS1-G`)"));
    t.add(titleBar(card, 8, 30, "1g Save- Load Settings"));
}

void logPage(CTable& t)
{
    // The snapshot hangs on the page panel, so every visit takes a new one and the list does not
    // stay on entries from an earlier visit.
    const int page = t.add(cardPanel(GroupDeck).onShow(snapshot));
    // The scroll step equals the number of item rows built below, so one key press moves by a full
    // screen. Change both together, or entries are skipped or repeated.
    const int list = t.add(widget(EWidget::List, page, 3, 3, 314, 187, "plain")
                               .bind(SModel::logic(traceLogModel))
                               .asContainer()
                               .scrollStep(6));
    // Rows start every 31 but are 32 high, so neighbours overlap by one pixel and their frames
    // meet in one line. The last starts at 155 and ends at 187, exactly the height of the list.
    for (int item = 0; item < 6; ++item)
        t.add(widget(EWidget::ActionButton, list, 0, static_cast<int16_t>(31 * item), 314, 32,
                     "N: k2, fill silver, frame black, model text L2/M+ black f2; P: k2, fill "
                     "orange, frame black, model text L2/M+ black f2; S: k2, fill red, frame "
                     "black, model text L2/M+ black f2"));
    const int up = t.add(widget(EWidget::ActionButton, page, 176, 196, 40, 35,
                                "model bitmap key `SCROLLUP` (disabled `SCROLL_UP_DISABLED`)")
                             .named("w0326")
                             .pressMode(1));
    const int down = t.add(widget(EWidget::ActionButton, page, 222, 196, 40, 35,
                                  "model bitmap key `SCROLLDOWN` (disabled `SCROLL_DOWN_DISABLED`)")
                               .named("w0219")
                               .pressMode(1));
    t.add(backToMenu(page, "bitmap toggle `ESC`"));
    t.add(widget(EWidget::ActionButton, page, 4, 196, 94, 35,
                 "N: k4, fill silver, bitmap `MEMORYSTICK` L4/M+, model bitmap `STORE` R6/M; P: "
                 "k6, fill pale-cyan, bitmap `MEMORYSTICK` L4/M+, model bitmap `STORE` R6/M")
              .onClick(writeLog));
    // The list could not be given its keys when it was added, because they got their numbers only
    // afterwards.
    t.at(list).scrollKeys(up, down);
}

// The four record rows of the dealer and customer pages, on the parameters from first.
void recordRows(CTable& t, int parent, ActionFactory edits[4], int first)
{
    // The same pictures and names serve the dealer and the customer page. The rows are 40 high;
    // the last one, at 130, ends at 170 and so just fits the 171 high panel of both callers.
    const struct
    {
        int16_t y;
        const char* picture;
        const char* help;
    } rows[] = {{0, "DEALERFIRSTNAME", "w4705"},
                {43, "DEALERLASTNAME", "w4706"},
                {86, "DEALERTELEPHONENUMBER", "w4707"},
                {130, "DEALERMOBILENUMBER", "w4708"}};
    // What a row shows is the parameter first + i, and what it edits is edits[i]; the two must
    // mean the same one. That needs four consecutive ids and factories in the same order. For the
    // dealer, i = 2 shows the id two after TAV_DEALER_DATA_1 and edits TAV_DEALER_DATA_3. The
    // array bound in the signature is not checked by the language, so a caller must really pass
    // four.
    for (int i = 0; i < 4; ++i)
    {
        const std::string b = std::string("bitmap `") + rows[i].picture + "` ";
        const std::string column = "N: k4, fill silver, " + b +
                                   "L5/M+, model text L10/M+ blue f2; P: k6, fill pale-cyan, " + b +
                                   "L10/M+, model text L10/M+ blue f2";
        t.add(widget(EWidget::ActionButton, parent, 0, rows[i].y, 311, 40, column.c_str())
                  .bind(SModel::parameter(first + i))
                  .onClick(edits[i])
                  .named(rows[i].help));
    }
}

void dealerPage(CTable& t)
{
    const int page = t.add(cardPanel(GroupDeck));
    t.add(backToMenu(page));
    t.add(titleBar(page, 2, 18, "1i) Dealer Information"));
    t.add(widget(EWidget::Panel, page, 3, 192, 41, 40, "picture `AS1-I`"));
    // Runs the action on the dealer data file. The four record rows are bound to parameters and
    // not to the file, so they show whatever the parameters hold.
    t.add(widget(EWidget::ActionButton, page, 52, 196, 94, 35,
                 "N: k4, fill silver, bitmap `MEMORYSTICK` L4/M+, model bitmap `FOLDER_SMALL` "
                 "R6/M; P: k6, fill pale-cyan, bitmap `MEMORYSTICK` L4/M+, model bitmap "
                 "`FOLDER_SMALL` R6/M")
              .onClick(fillDealerData));
    const int rows = t.add(widget(EWidget::Panel, page, 4, 22, 311, 171, "plain").asContainer());
    // Listed in ascending order to match the consecutive ids recordRows counts up from the first
    // one.
    ActionFactory edits[4] = {edit<PARI::TAV_DEALER_DATA_1>, edit<PARI::TAV_DEALER_DATA_2>,
                              edit<PARI::TAV_DEALER_DATA_3>, edit<PARI::TAV_DEALER_DATA_4>};
    recordRows(t, rows, edits, PARI::TAV_DEALER_DATA_1);
}

void customerPage(CTable& t)
{
    const int page = t.add(cardPanel(GroupDeck));
    t.add(backToMenu(page));
    t.add(titleBar(page, 2, 18, "1h) Customer Information"));
    t.add(widget(EWidget::Panel, page, 3, 192, 41, 40, "picture `AS1-I`"));
    const int rows = t.add(widget(EWidget::Panel, page, 4, 22, 311, 171, "plain").asContainer());
    ActionFactory edits[4] = {edit<PARI::TAV_CUSTOMER_DATA_1>, edit<PARI::TAV_CUSTOMER_DATA_2>,
                              edit<PARI::TAV_CUSTOMER_DATA_3>, edit<PARI::TAV_CUSTOMER_DATA_4>};
    recordRows(t, rows, edits, PARI::TAV_CUSTOMER_DATA_1);
    // The key shows the current language because it is bound to that parameter. It has two click
    // actions, and their order matters: the first changes the language, the second saves the
    // settings. The other way round, the settings would be saved with the old language still in
    // them.
    t.add(widget(EWidget::ActionButton, page, 51, 196, 186, 35,
                 R"(N: k4, text "Reset Language: " L3/M+ black f2, model text L5/M+ black f2; )"
                 R"(P: k6, text "Reset Language: " L3/M+ black f2, model text L5/M+ black f2)")
              .bind(SModel::parameter(PARI::TAV_CURRENT_LANGUAGE))
              .onClick(SrcPage::runScript, LanguageScript)
              .onClick(SrcPage::runScript, SaveScript));
}

void informationPage(CTable& t)
{
    const int page = t.add(cardPanel(GroupDeck));
    t.add(backToMenu(page));
    t.add(titleBar(page, 7, 18, "1a) Information"));
    const int rows = t.add(widget(EWidget::Panel, page, 4, 38, 311, 97, "plain").asContainer());
    // Built before the language row although it stands below it on the screen, at y 45 against 0.
    // Row numbers follow the build order, so swapping the two calls would renumber both.
    t.add(widget(EWidget::ActionButton, rows, 0, 45, 311, 40,
                 R"(N: k4, fill yellow, text "Purchase Date [MMDDYYYY]" L10/M+ black f2, model )"
                 R"(text L10/M+ blue f2; P: k6, fill pale-cyan, text "Purchase Date [MMDDYYYY]" )"
                 R"(L10/M+ black f2, model text L10/M+ blue f2)")
              .bind(SModel::parameter(PARI::TAV_PURCHASE_DATE))
              .onClick(edit<PARI::TAV_PURCHASE_DATE>)
              .named("w4706"));
    // A panel without an action: the language is only displayed here, while the key that resets it
    // is on page 1h.
    t.add(widget(EWidget::Panel, rows, 0, 0, 311, 40,
                 R"(N: k7, frame mid-grey, text "Language:" L10/M+ black f2, model text L10/M+ )"
                 R"(blue f2)")
              .bind(SModel::parameter(PARI::TAV_CURRENT_LANGUAGE))
              .named("w4705"));
}

void versionsPage(CTable& t)
{
    const int page = t.add(cardPanel(GroupDeck));
    // No show action resets this deck, in contrast to the decks of page 24. Its height of 195 ends
    // just above the arrow and ESC keys at y 196.
    const int deck = t.add(widget(EWidget::CardDeck, page, 0, 0, 320, 195, "plain").asContainer());
    const int versions = t.add(widget(EWidget::Panel, deck, 0, 0, 320, 195, "plain").asContainer());
    t.add(titleBar(versions, 4, 18, "1b) Versions"));
    const int fields =
        t.add(widget(EWidget::Panel, versions, 5, 30, 311, 159, "plain").asContainer());
    const struct
    {
        const char* text;
        int id;
    } values[] = {{"Version Software:", PARI::TAV_SW_VERSION_TEXT},
                  {"Version Bootloader:", PARI::TAV_BOOTLOADER_VERSION},
                  {"Memory KB:", PARI::TAV_RAM_SIZE_KB},
                  {"Flash KB:", PARI::TAV_FLASH_SIZE_KB},
                  {"ZLT Application Version:", PARI::ZLT_APPLICATIONVERSION},
                  {"EMB Application Version:", PARI::EBY_MODULE_APPLICATIONVERSION}};
    // The six fields start at 1, 27, 53, 79, 105 and 131. The last ends at 155 inside the 159 high
    // panel, so a seventh would need a smaller step.
    int16_t y = 1;
    for (const auto& value : values)
    {
        t.add(valueField(fields, 0, y, 311, 24, value.text, value.id));
        y = static_cast<int16_t>(y + 26);
    }
    const int notes = t.add(widget(EWidget::Panel, deck, 0, 0, 320, 195, "plain").asContainer());
    t.add(titleBar(notes, 4, 18, "1b) TechInfo"));
    // One instance per note, in the order of the ids: the loop below pairs edits[note] with the
    // parameter SRC_TECHNICAL_INFO1 + note, so a swapped entry would open the box of another note
    // than the one shown.
    const ActionFactory edits[10] = {
        edit<PARI::SRC_TECHNICAL_INFO1>, edit<PARI::SRC_TECHNICAL_INFO2>,
        edit<PARI::SRC_TECHNICAL_INFO3>, edit<PARI::SRC_TECHNICAL_INFO4>,
        edit<PARI::SRC_TECHNICAL_INFO5>, edit<PARI::SRC_TECHNICAL_INFO6>,
        edit<PARI::SRC_TECHNICAL_INFO7>, edit<PARI::SRC_TECHNICAL_INFO8>,
        edit<PARI::SRC_TECHNICAL_INFO9>, edit<PARI::SRC_TECHNICAL_INFO10>};
    // Notes 0 to 4 fill the left column and 5 to 9 the right one. For note 7 the label is "8:", x
    // is 162 and y is 25 + 34 * 2 = 93. The lowest row starts at 161 and ends at 194, inside the
    // 195 high card.
    for (int note = 0; note < 10; ++note)
    {
        const std::string column = "value key \"" + std::to_string(note + 1) + ":\"";
        t.add(widget(EWidget::ActionButton, notes, note < 5 ? 3 : 162,
                     static_cast<int16_t>(25 + 34 * (note % 5)), 155, 33, column.c_str())
                  .bind(SModel::parameter(PARI::SRC_TECHNICAL_INFO1 + note))
                  .onClick(edits[note]));
    }
    // The keys and ESC belong to the page and not to a card of the inner deck, so they serve both
    // cards. ESC turns the group deck, not this one.
    addPageKeys(t, page, deck);
    t.add(backToMenu(page));
}

// Pages 1c, 1d and 1e: value fields, then ESC and the title (1e adds two narrower fields).
void readOutPage(CTable& t, const char* title, int16_t titleY, int16_t firstY, int16_t spacing,
                 std::initializer_list<std::pair<const char*, int>> fields,
                 std::initializer_list<std::pair<const char*, int>> narrow = {})
{
    const int page = t.add(cardPanel(GroupDeck, 320));
    // The position runs on through both loops, so the narrow fields continue below the wide ones.
    // Page 1e starts at 25 with a step of 26: its wide fields end with the one at 155, and the
    // narrow ones stand at 181 and 207, the last ending at 231 on the 234 high card.
    int16_t y = firstY;
    for (const auto& [text, id] : fields)
    {
        t.add(valueField(page, 4, y, 311, 24, text, id));
        y = static_cast<int16_t>(y + spacing);
    }
    t.add(backToMenu(page));
    t.add(titleBar(page, titleY, 18, title));
    // These rows lie beside the ESC key, which starts at x 273. With a width of 256 from x 4 they
    // end at 260 and leave it free; the full 311 would run across it.
    for (const auto& [text, id] : narrow)
    {
        t.add(valueField(page, 4, y, 256, 24, text, id));
        y = static_cast<int16_t>(y + spacing);
    }
}

// Builds the whole of menu card 5 as one table. The calls after the first two rows each add one
// card to the group deck, so their order is the card numbering the menu tiles use.
Layout::SPage serviceInfoMenu()
{
    CTable t;
    t.add(widget(EWidget::Panel, 0, 0, 0, 320, 234, "plain").asContainer());
    // This must stay the second row, as GroupDeck says 2; its parent is row 1, the panel just
    // added.
    t.add(widget(EWidget::CardDeck, 1, 0, 0, 321, 234, "plain").asContainer());
    groupMenu(t);
    settingsPage(t);
    logPage(t);
    dealerPage(t);
    customerPage(t);
    informationPage(t);
    versionsPage(t);
    // Card 7. Six fields from 30 in steps of 27 end at 189, above the ESC key at 196, so they can
    // take the full width.
    readOutPage(t, "1c) Operation Times", 7, 30, 27,
                {{"Time Power On:", PARI::TAV_TIME_POWER_ON},
                 {"Time Standby:", PARI::TAV_TIME_STANDBY},
                 {"Time Working:", PARI::TAV_TIME_WORKING},
                 {"Time Sewing:", PARI::TAV_TIME_SEWING},
                 {"Time ZLT:", PARI::TAV_TIME_ZLT},
                 {"Time Embroidery:", PARI::TAV_TIME_EMBROIDERY}});
    readOutPage(t, "1d) Stitch Counter", 7, 30, 27,
                {{"Stitches Total:", PARI::TAV_STITCHES_TOTAL},
                 {"Stitches Sewing:", PARI::TAV_STITCHES_TOTAL_SEWING},
                 {"Stitches ZLT:", PARI::TAV_STITCHES_TOTAL_ZLT},
                 {"Stitches Embroidery:", PARI::TAV_STITCHES_TOTAL_EMBROIDERY},
                 {"Stitches since last Lubrication:", PARI::TAV_STITCHES_SINCE_LAST_LUBRICATION},
                 {"Stitches since last Service:", PARI::TAV_STITCHES_SINCE_LAST_MAINTENANCE}});
    // Card 9, and the only page with narrow fields: its eight values do not fit above the ESC key.
    // It starts higher and uses a smaller step than the other two read-out pages.
    readOutPage(t, "1e) ZLT (Attach ZLT Foot)", 4, 25, 26,
                {{"Serial Number:", PARI::ZLT_SERIALNUMBER},
                 {"Chassis Number:", PARI::ZLT_CHASSISNUMBER},
                 {"Production Date:", PARI::ZLT_PRODUCTIONDATE},
                 {"Hardware Revision:", PARI::ZLT_HARDWAREREVISION},
                 {"Bootloader Version:", PARI::ZLT_BOOTLOADERVERSION},
                 {"Application Version:", PARI::ZLT_APPLICATIONVERSION}},
                {{"Sensor Resolution X:", PARI::ZLT_SENSORRESOLUTION_X},
                 {"Sensor Resolution Y:", PARI::ZLT_SENSORRESOLUTION_Y}});
    return t.take();
}

// ---- the test pages

Layout::SPage lubricationPage()
{
    CTable t;
    t.add(Layout::card());
    // OK is a child of the page panel, not of the deck, so it is there on both cards.
    t.add(widget(EWidget::ActionButton, 1, 273, 196, 40, 35, "bitmap button `OK`")
              .onClick(SrcPage::confirmOK));
    // The page deck and the question deck start on their first card whenever they show.
    const int deck = t.add(widget(EWidget::CardDeck, 1, 0, 0, 320, 194, "plain")
                               .asContainer()
                               .action({SAction::eShow, SAction::eSelectPage, nullptr, 3, 0}));
    const int counters = t.add(widget(EWidget::Panel, deck, 0, 0, 320, 194, "plain").asContainer());
    t.add(titleBar(counters, 7, 18, "1f) Lubricate Service"));
    t.add(valueField(counters, 4, 42, 311, 24, "Stitches since last Lubrication:",
                     PARI::TAV_STITCHES_SINCE_LAST_LUBRICATION));
    t.add(valueField(counters, 4, 118, 311, 24,
                     "Stitches since last Service:", PARI::TAV_STITCHES_SINCE_LAST_MAINTENANCE));
    // Both decks name themselves in their show action by a written number, because add answers the
    // real one too late for that. The rows so far are panel 1, OK 2, page deck 3, counters card 4,
    // title 5 and two fields 6 and 7, so the question deck is 8. A row added before either deck
    // means changing the 3 or the 8.
    const int question = t.add(widget(EWidget::CardDeck, counters, 4, 69, 311, 39, "plain")
                                   .asContainer()
                                   .action({SAction::eShow, SAction::eSelectPage, nullptr, 8, 0}));
    // Card 0 of the question deck: the key alone, which writes nothing and only turns to the
    // question.
    const int button =
        t.add(widget(EWidget::Panel, question, 0, 0, 311, 39, "plain").asContainer());
    t.add(widget(EWidget::ActionButton, button, 0, 0, 311, 39,
                 R"(N: k4, fill yellow, text "Reset Lubricate Stitches" C/M+ black f2; P: k6, )"
                 R"(fill pale-cyan, text "Reset Lubricate Stitches" C/M+ black f2)")
              .selectsPage(question, 1));
    // Card 1, laid over the same place as the key, with the question and its two answers.
    const int strip = t.add(widget(EWidget::Panel, question, 0, 0, 311, 39,
                                   R"(N: k2, fill 221,221,221, text "Reset Lubricate Stitches?" )"
                                   R"(L5/M+ black f3)")
                                .asContainer());
    t.add(widget(EWidget::ActionButton, strip, 269, 2, 40, 35, "bitmap button `ESC`")
              .selectsPage(question, 0));
    // Both answers turn back to the key; only this one sets a parameter, and it does so ahead of
    // the turn.
    t.add(widget(EWidget::ActionButton, strip, 218, 2, 40, 35, "bitmap toggle `OK`")
              .onClick(SrcPage::setParameter<PARI::TAV_STITCHES_OVER_LUBRICATION, 0>)
              .selectsPage(question, 0));
    t.add(widget(EWidget::ActionButton, counters, 4, 145, 311, 39,
                 R"(N: k4, fill yellow, text "Reset Service Stitches" C/M+ black f2; P: k6, fill )"
                 R"(pale-cyan, text "Reset Service Stitches" C/M+ black f2)")
              .onClick(resetServiceStitches));
    const int records = t.add(widget(EWidget::Panel, deck, 0, 0, 320, 194, "plain").asContainer());
    t.add(titleBar(records, 7, 18, "1f) Service Check"));
    // Five records at 29, 62, 95, 128 and 161; the last ends at 191 on the 194 high card. The ids
    // are counted up from SRC_MAINTENANCE1, so the five have to be consecutive in the enumeration.
    for (int record = 0; record < 5; ++record)
        t.add(valueField(records, 4, static_cast<int16_t>(29 + 33 * record), 311, 30,
                         "Maintained by ... on:", PARI::SRC_MAINTENANCE1 + record));
    addPageKeys(t, 1, deck);
    return t.take();
}

// A page of sub-mode 20 (save) or 21 (load): the large button on the start/step model and the
// status deck on the state model, whose cards offer ESC before the start and after a failure,
// OK after a pass and nothing while the test runs.
Layout::SPage settingsTestPage(bool save)
{
    // Save and load share one layout and differ only in these texts, in the place of the button in
    // the table and in the warning.
    const std::string verb = save ? "Save" : "Load";
    const std::string title = "title bar \"1g " + verb + " Customer Settings\"";
    const std::string prompt =
        "\"Insert USB Stick And Confirm Here To " + verb + " Customer Settings\" L5/M+ black f3";
    const std::string big =
        "N: k4, fill yellow, text " + prompt + "; P: k6, fill cyan, text " + prompt;
    const std::string busy = std::string("N: k1, text \"") + (save ? "Saving" : "Loading") +
                             "... Please wait!\" L8/M+ black f3";
    const std::string done = std::string("N: k1, text \"Settings were successfully ") +
                             (save ? "saved" : "loaded") + "\" L8/M+ black f3";
    const std::string failed = std::string("N: k1, text \"Failed to ") + (save ? "save" : "load") +
                               " settings!\" L8/M+ red f3";
    CTable t;
    t.add(Layout::card());
    t.add(widget(EWidget::Panel, 1, 10, 8, 300, 30, title.c_str()));
    // A lambda because the button is the same on both pages but is added at a different point. It
    // uses the table and the text by reference and is called only inside this function.
    auto bigButton = [&] {
        t.add(widget(EWidget::ValueButton, 1, 10, 97, 300, 50, big.c_str())
                  .bind(SModel::logic(startStepModel)));
    };
    // On the load page the button comes before the status deck and is row 3; on the save page it
    // follows the deck's cards and is row 12. Everything in between is therefore numbered one
    // higher on the load page.
    if (!save)
        bigButton();
    // The cards below must keep their order, since the model selects them by index: 0 the prompt,
    // 1 and 2 busy, 3 passed, 4 failed.
    const int status =
        t.add(widget(EWidget::CardDeck, 1, 0, 194, 320, 40, "N: k1, model text C/M+ black f2")
                  .bind(SModel::logic(stateModel))
                  .asContainer());
    const int insert = t.add(widget(EWidget::Panel, status, 0, 0, 320, 40,
                                    R"(N: k1, text "Insert USB Stick" L8/M+ black f3)")
                                 .asContainer());
    t.add(widget(EWidget::ActionButton, insert, 273, 2, 40, 35, "bitmap toggle `ESC`")
              .onClick(SrcPage::confirmCancel));
    // The busy card is added twice on purpose of the index: two values of the state model show the
    // same text. Dropping one would move the passed and failed cards down by one.
    t.add(widget(EWidget::Panel, status, 0, 0, 320, 40, busy.c_str()));
    t.add(widget(EWidget::Panel, status, 0, 0, 320, 40, busy.c_str()));
    const int passed =
        t.add(widget(EWidget::Panel, status, 0, 0, 320, 40, done.c_str()).asContainer());
    t.add(
        widget(EWidget::ActionButton, passed, 273, 2, 40, 35, "bitmap toggle `OK` (pressed `ESC`)")
            .onClick(SrcPage::confirmOK));
    // The last card, index 4. Its ESC confirms with cancel, like the one on the prompt card,
    // whereas the passed card confirms with OK.
    const int failure =
        t.add(widget(EWidget::Panel, status, 0, 0, 320, 40, failed.c_str()).asContainer());
    t.add(widget(EWidget::ActionButton, failure, 273, 2, 40, 35, "bitmap toggle `ESC`")
              .onClick(SrcPage::confirmCancel));
    if (save)
        bigButton();
    else
        t.add(widget(EWidget::Panel, 1, 10, 152, 300, 35,
                     R"(N: k1, text "Attention: Previous Customer Settings will be overwritten!" )"
                     R"(L5/M+ red f3)"));
    // The group's tile is only a label here, a panel without an action; the test is started with
    // the large button.
    t.add(widget(EWidget::Panel, 1, 132, 42, 55, 50, R"(tile label "g" `AS1-G`)"));
    return t.take();
}

} // namespace ServiceInformation

// Pairs each table with its place in the window. The test page numbers have to equal the sub-modes
// asked for elsewhere in the group: 24 by tile f of the menu, 20 and 21 by the two keys of page
// 1g. The tables are built anew on each call and handed over by value.
CUIWinServiceGroups::SGroup CUIWinServiceGroups::information()
{
    using Layout = CUIWinServiceLayout;
    using namespace ServiceInformation;
    return {
        // "1 Service Info"
        {Layout::menuPage(5), serviceInfoMenu()},
        // SaveUserSettings, "1g Save Customer Settings"
        {Layout::testPage(20), settingsTestPage(true)},
        // RestoreUserSettings, "1g Load Customer Settings"
        {Layout::testPage(21), settingsTestPage(false)},
        // InfoServiceCheck, "1f) Lubricate Service"
        {Layout::testPage(24), lubricationPage()},
    };
}

} // namespace UICKR7
