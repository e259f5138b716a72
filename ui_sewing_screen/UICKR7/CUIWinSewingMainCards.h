// The main sewing page's table as it grows, and the cards of its pattern-selection deck, each
// written in a source file of its own (CUIWinSewingCard*.cpp). A card appends its rows to the
// page's table under the deck it is a card of; rows are numbered in the order they are added,
// and a row that gets a child is marked as a container, as the build marks every widget that
// receives children. Also the window logic's models and actions the cards bind, as the factories
// the window builder calls while it builds.
//
// Plain data, made once with the window's layout; the factories run on the window thread.
#pragma once

#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICSew
{
class CUICSewWin;
}

namespace UICKR7
{

class CUIWinSewingTable
{
public:
    // The row numbered next; its parent (a row added before, or 0) becomes a container.
    int add(SWidget row);
    // The row by number, for rows that refer to rows added after them.
    SWidget& at(int number) { return m_rows.at(static_cast<size_t>(number - 1)); }
    int size() const { return static_cast<int>(m_rows.size()); }
    CUIWinSewingLayout::SPage take() { return std::move(m_rows); }

private:
    CUIWinSewingLayout::SPage m_rows;
};

// Rows the cards build alike.
namespace SewRows
{
// A plain panel.
SWidget panel(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height);
// A picture at the parent's top left corner.
SWidget icon(int parent, uint16_t width, uint16_t height, const char* picture);
// A plain deck choosing its card by index from the model.
SWidget deck(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height, SModel model);
} // namespace SewRows

class CUIWinSewingMainCards
{
public:
    // The cards of the pattern-selection deck (row deck), in card order 0 to 6; the combination
    // view card (4) is the main page's own.
    static void stitchGridCard(CUIWinSewingTable& table, int deck);  // card 0, type 1
    static void folderGridCard(CUIWinSewingTable& table, int deck);  // card 1, type 2
    static void alphabetCard(CUIWinSewingTable& table, int deck);    // card 2, type 3
    static void numberEntryCard(CUIWinSewingTable& table, int deck); // card 3, type 4
    static void wideListCard(CUIWinSewingTable& table, int deck);    // card 5, type 6
    static void historyGridCard(CUIWinSewingTable& table, int deck); // card 6, type 7

    // The utility deck's cards 1 (manual segments) and 2 (tapering), after its card 0.
    static void manualSegmentCard(CUIWinSewingTable& table, int utilityDeck);
    static void taperingCard(CUIWinSewingTable& table, int utilityDeck);
    // The function bar, the utility panel's second child.
    static void functionBar(CUIWinSewingTable& table, int utility);
    // The stitch view, the main page's second child (CUIWinSewingStitchView.cpp).
    static void stitchView(CUIWinSewingTable& table, int page);

    // The mode button beside every list: a click steps SEW_MODE_IS_COMBINATION by 1, wrapping.
    static SWidget modeButton(int parent);

    static UIF::CUIFPresentationModel* catalogStitches(UICI::IUIWinAdapter& window);
    static UIF::CUIFPresentationModel* combination(UICI::IUIWinAdapter& window);
};

} // namespace UICKR7
