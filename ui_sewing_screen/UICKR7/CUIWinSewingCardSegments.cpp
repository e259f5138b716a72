// Cards 1 and 2 of the utility deck, which take the pattern selection's place while manual
// segments (1) or tapering (2) are on. Both list the segments of the pattern at the combination's
// current position as numbered picture cells; touching a cell makes its segment the one sewn.
//
// The tapering card's editor shows the preset style whose position + angle sum equals the
// parameters' sum (45 style 1, 44 style 2, 46 style 3, 59 style 4) and steps through the presets
// with back and forward; past style 4, or from a setting that is no preset, forward opens the
// free editor. The navigation deck shows its first card for a sum that is no preset, so the pair
// for any other setting is its first card, before the four presets' pairs. The switches of the
// tapering deck are page selections, attached once the tree exists, after the buttons' own
// parameter settings.
#include "ui_sewing_screen/UICKR7/CUIWinSewingMainCards.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"

#include <initializer_list>
#include <utility>

namespace UICKR7
{

namespace SegmentCards
{

using Looks = CUIWinSewingLooks;
using namespace SewPage;

constexpr int Position = PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION;
constexpr int Angle = PARI::SEW_PATTERN_TAPERING_ANGLE;
// The stitch snapshot draws nothing into the list itself, only into its cells.
constexpr uint16_t StyleNoDrawing = 0x4000;

const char* const LookSegmentList =
    "s0:k1 | s3:k2 fill=rgb(255,0,0) frame=rgb(0,0,0) MT=0/(1,0,1,0,1)/c(0,0,0)/font2";
const char* const LookPositionValue =
    "s0:k1 MT=0/(1,0,2,0,1)/c(0,0,255)/font2 | "
    "s2:k6 fill=rgb(128,255,255) MT=0/(1,0,1,0,1)/c(0,0,255)/font2";
const char* const LookAngleValue = "s0:k1 MT=0/(1,0,0,0,1)/c(0,0,255)/font2 | "
                                   "s2:k6 fill=rgb(128,255,255) MT=0/(1,0,1,0,1)/c(0,0,255)/font2";

const char* const CellTexts[] = {"1", "2", "3", "4", "5", "6", "7"};

SWidget segmentList(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
                    const char* styleClass, int step)
{
    return SWidget(0, EWidget::List, parent, x, y, width, height)
        .bind(SModel::logic(selectedPattern))
        .styleWord(StyleNoDrawing)
        .styled(styleClass)
        .scrollStep(step)
        .look(Looks::custom(LookSegmentList));
}

SWidget segmentCell(int list, int16_t x, int16_t y, uint16_t width, uint16_t height, int index)
{
    return SWidget(0, EWidget::ActionButton, list, x, y, width, height)
        .userValue(1)
        .look(Looks::look("LookBeigeTextCellButton", {"FORBIDDEN"}, CellTexts[index]))
        .enabledBy(selectionType);
}

SWidget navigationButton(int parent, int16_t x, bool forward)
{
    const char* picture = forward ? "NEXT_PAGE_ENABLED" : "PREVIOUS_PAGE_ENABLED";
    return SWidget(0, EWidget::ActionButton, parent, x, 0, 32, 32)
        .styled("scroll")
        .look(Looks::look("LookSilverModelIconButton", {picture, picture}))
        .pressMode(1);
}

SWidget back(int parent)
{
    return navigationButton(parent, 0, false);
}
SWidget forward(int parent)
{
    return navigationButton(parent, 35, true);
}

// A card of the navigation deck for the preset whose sum is the user value.
int pairCard(CUIWinSewingTable& table, int navigation, float sum)
{
    SWidget card =
        SWidget(0, EWidget::Panel, navigation, 0, 0, 67, 32).look(Looks::look("LookPlain"));
    if (sum != 0.0F)
        card.userValue(sum);
    return table.add(card);
}

SWidget escape(int parent)
{
    return SWidget(0, EWidget::ActionButton, parent, 106, 126, 32, 32)
        .named("w0266")
        .look(Looks::look("LookGreyIconButtonKeepIcon", {"ESC", "ESC"}))
        .onClick(utilityDeckToSelection);
}

SWidget plusMinus(int parent, int16_t x, int16_t y, bool plus)
{
    const char* picture = plus ? "PLUS" : "MINUS";
    return SWidget(0, EWidget::ActionButton, parent, x, y, 32, 32)
        .look(Looks::look("LookModelIconButton", {picture, picture}))
        .pressMode(1);
}

SWidget valueButton(int parent, int16_t x, int16_t y, int id, const char* look)
{
    return SWidget(0, EWidget::ValueButton, parent, x, y, 32, 32)
        .bind(SModel::parameter(id))
        .styled("self")
        .look(Looks::custom(look))
        .mode(UIF::CUIFValueButton::eModeReset);
}

void styleView(CUIWinSewingTable& table, int taperingDeck)
{
    const int view = table.add(SWidget(0, EWidget::Panel, taperingDeck, 0, 0, 142, 160)
                                   .styled("_box")
                                   .look(Looks::look("LookPlain")));
    const int pictures = table.add(SWidget(0, EWidget::CardDeck, view, 1, 1, 140, 121)
                                       .bind(SModel::logic(parameterSum<Position, Angle>))
                                       .selectMode(1)
                                       .look(Looks::look("LookPlain")));
    const std::pair<const char*, float> styles[] = {{"TAPERING_STYLE1", 45.0F},
                                                    {"TAPERING_STYLE2", 44.0F},
                                                    {"TAPERING_STYLE3", 46.0F},
                                                    {"TAPERING_STYLE4", 59.0F}};
    for (const auto& [picture, sum] : styles)
        table.add(SWidget(0, EWidget::Panel, pictures, 0, 0, 140, 121)
                      .styled("_3d")
                      .userValue(sum)
                      .look(Looks::look("LookIcon", {picture})));
    table.add(escape(view));

    const int navigation = table.add(SWidget(0, EWidget::CardDeck, view, 36, 126, 67, 32)
                                         .bind(SModel::logic(parameterSum<Position, Angle>))
                                         .selectMode(2)
                                         .look(Looks::look("LookPlain")));
    // Any other setting: back to style 4, forward to the free editor.
    const int other = pairCard(table, navigation, 0.0F);
    table.add(back(other)
                  .onClick(setParam<Position, -1000000>)
                  .onClick(setParam<Angle, 60000000>)
                  .selectsPage(taperingDeck, 0));
    table.add(forward(other).selectsPage(taperingDeck, 1));
    // Style 1: no back.
    const int first = pairCard(table, navigation, 45.0F);
    table.add(forward(first)
                  .named("w4618")
                  .onClick(setParam<Position, -1000000>)
                  .onClick(setParam<Angle, 45000000>));
    table.add(SWidget(0, EWidget::Panel, first, 0, 0, 32, 32)
                  .named("w4619")
                  .look(Looks::look("LookIcon", {"PREVIOUS_PAGE_DISABLED"})));
    const int second = pairCard(table, navigation, 44.0F);
    table.add(back(second).onClick(setParam<Position, 0>).onClick(setParam<Angle, 45000000>));
    table.add(
        forward(second).onClick(setParam<Position, 1000000>).onClick(setParam<Angle, 45000000>));
    const int third = pairCard(table, navigation, 46.0F);
    table.add(back(third).onClick(setParam<Position, -1000000>).onClick(setParam<Angle, 45000000>));
    table.add(
        forward(third).onClick(setParam<Position, -1000000>).onClick(setParam<Angle, 60000000>));
    const int fourth = pairCard(table, navigation, 59.0F);
    table.add(back(fourth).onClick(setParam<Position, 1000000>).onClick(setParam<Angle, 45000000>));
    table.add(forward(fourth).selectsPage(taperingDeck, 1));
}

void freeEditor(CUIWinSewingTable& table, int taperingDeck)
{
    const int editor = table.add(SWidget(0, EWidget::Panel, taperingDeck, 0, 0, 142, 160)
                                     .styled("_box")
                                     .look(Looks::look("LookPlain")));
    SWidget backButton = back(editor)
                             .onClick(setParam<Position, -1000000>)
                             .onClick(setParam<Angle, 60000000>)
                             .selectsPage(taperingDeck, 0);
    backButton.x = 36;
    backButton.y = 126;
    table.add(backButton);
    table.add(escape(editor));
    table.add(plusMinus(editor, 36, 19, false).onClick(stepParam<Position, -100000>));
    table.add(plusMinus(editor, 106, 19, true).onClick(stepParam<Position, 100000>));
    table.add(plusMinus(editor, 36, 76, false).onClick(stepParam<Angle, -5000000>));
    table.add(plusMinus(editor, 106, 76, true).onClick(stepParam<Angle, 5000000>));
    table.add(SWidget(0, EWidget::Panel, editor, 68, 35, 38, 59)
                  .look(Looks::look("LookIcon", {"TAPERING_FREE_ANGLE"})));
    table.add(valueButton(editor, 71, 3, Position, LookPositionValue));
    table.add(valueButton(editor, 72, 94, Angle, LookAngleValue));
}

} // namespace SegmentCards

void CUIWinSewingMainCards::manualSegmentCard(CUIWinSewingTable& table, int utilityDeck)
{
    using namespace SegmentCards;
    const int card = table.add(SWidget(0, EWidget::Panel, utilityDeck, 0, 0, 178, 162)
                                   .styled("_dialogbar")
                                   .look(Looks::look("LookPlain")));
    const int list = table.add(segmentList(card, 1, 0, 176, 162, "_box", 4));
    const std::pair<int16_t, int16_t> places[] = {{0, 3},  {43, 3},  {86, 3}, {129, 3},
                                                  {0, 80}, {43, 80}, {86, 80}};
    for (int index = 0; index < 7; ++index)
    {
        const auto [x, y] = places[index];
        table.add(segmentCell(list, x, y, index == 4 ? 39 : 40, 74, index).styled("list"));
    }
    // Transparent although it has no children.
    table.add(SWidget(0, EWidget::ActionButton, card, 130, 99, 40, 35)
                  .styled("esc")
                  .named("w0321")
                  .look(Looks::look("LookIconButton", {"ESC", "ESC"}))
                  .onClick(setParam<PARI::SEW_MANUAL_IS_ACTIVE, 0>)
                  .asContainer());
}

void CUIWinSewingMainCards::taperingCard(CUIWinSewingTable& table, int utilityDeck)
{
    using namespace SegmentCards;
    const int card = table.add(
        SWidget(0, EWidget::Panel, utilityDeck, 0, 0, 178, 162).look(Looks::look("LookPlain")));
    const int column = table.add(segmentList(card, 1, 3, 33, 158, "list", 3));
    const char* const names[] = {"w4620", "w4621", "w4622"};
    for (int index = 0; index < 3; ++index)
        table.add(segmentCell(column, 0, static_cast<int16_t>(53 * index), 32, 50, index)
                      .named(names[index]));
    const int taperingDeck = table.add(
        SWidget(0, EWidget::CardDeck, card, 35, 2, 142, 160).look(Looks::look("LookPlain")));
    styleView(table, taperingDeck);
    freeEditor(table, taperingDeck);
}

} // namespace UICKR7
