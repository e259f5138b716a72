// The setup window's table put together: the top of the tree, the pages renumbered into it in
// card order, the restore and the wait screen, and the navigation clicks appended to their
// buttons. Also the rows every page shares: its card's panel, its dialog bar and keys, and the
// placeholder of a page not built yet. Made once, on the window thread's first build.
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupBitmaps.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"

#include <iterator>

namespace UICKR7
{

namespace
{

using Looks = CUIWinSetupLooks;

// The grey ESC and OK of the dialog bars, cyan without the picture while pressed.
const SKeyLook DialogKey{rgb(164, 164, 164), rgb(128, 255, 255), false};

// The rows of the top above the pages.
std::vector<SWidget> top()
{
    using L = CUIWinSetupLayout;
    return {
        SWidget(L::RootRow, EWidget::Panel, 0, 0, 0, 320, 234)
            .asContainer()
            .styled("_wallpaper")
            .look(Looks::custom("s0:k1 fill=565:0xffe0 FB=bmp:null(1,0,1,0,0)")),
        SWidget(L::OuterDeckRow, EWidget::CardDeck, L::RootRow, 0, 0, 320, 234)
            .bind(SModel::logic(SetupPage::logicModel<&UICStp::CUICStpWinSetup::getModelValue>))
            .asContainer()
            .styled("default")
            .look(Looks::look("Plain")),
        SWidget(L::OuterCardRow, EWidget::Panel, L::OuterDeckRow, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::look("Plain")),
        SWidget(L::MiddleDeckRow, EWidget::CardDeck, L::OuterCardRow, 0, 0, 320, 234)
            .bind(SModel::logic(SetupPage::logicModel<&UICStp::CUICStpWinSetup::getModelValue2>))
            .asContainer()
            .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,0)/font2")),
        SWidget(L::MiddleCardRow, EWidget::Panel, L::MiddleDeckRow, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::look("Plain")),
        SWidget(L::PageDeckRow, EWidget::CardDeck, L::MiddleCardRow, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::look("Plain")),
    };
}

// Appends a page's table to the whole one under the deck row; a deck row 0 of its page
// selections is the page deck. Returns the whole table's row of the page's panel.
int append(CWindowLayout& layout, const CUIWinSetupLayout::SPage& page, int deck)
{
    TCSI_ASSERT_TEXT(!page.empty() && page[0].number == 1 && page[0].parent == 0,
                     "setup page table does not start with its panel");
    return CWindowLayout::appendPart(layout.widgets, page, deck, CUIWinSetupLayout::PageDeckRow);
}

} // namespace

int CUIWinSetupLayout::showSubMode(int card)
{
    // Idle, AVAdjustDisplay, AVAdjustTouchScreen, SettingsSewing, none, ResetToFactoryTAV,
    // SettingsMessageAndAudio, AVAdjustDisplay, UploadSoftware, Idle, none.
    static const int subModes[] = {1, 28, 27, 132, -1, 99, 135, 28, 131, 1, -1};
    static_assert(std::size(subModes) == PageCount);
    TCSI_ASSERT_TEXT(card >= 0 && card < PageCount, "setup window has no such card");
    return subModes[card];
}

CUIWinSetupLayout::SPage CUIWinSetupLayout::page(int number)
{
    using Pages = CUIWinSetupPages;
    static SPage (*const pages[])() = {
        Pages::mainMenu,
        Pages::displaySettings,
        Pages::touchCalibration,
        Pages::sewingSettings,
        Pages::machine,
        Pages::reset,
        Pages::messagesAndAudio,
        Pages::colourSamples,
        Pages::softwareUpdate,
        Pages::testScripts,
        Pages::cleaningAndButtonhole,
    };
    static_assert(std::size(pages) == PageCount);
    TCSI_ASSERT_TEXT(number >= 0 && number < PageCount, "setup window has no such page");
    return pages[number]();
}

CWindowLayout CUIWinSetupLayout::compose(const std::vector<SPage>& pages,
                                         const std::vector<SNavigation>& navigation)
{
    TCSI_ASSERT_TEXT(pages.size() == PageCount, "setup layout needs every page");
    CWindowLayout layout;
    layout.bitmaps.assign(CUIWinSetupBitmaps::getTable().begin(),
                          CUIWinSetupBitmaps::getTable().end());
    layout.widgets = top();

    std::vector<int> first(pages.size());
    for (size_t number = 0; number < pages.size(); ++number)
        first[number] = append(layout, pages[number], PageDeckRow);
    append(layout, CUIWinSetupPages::restoreScreen(), MiddleDeckRow);
    append(layout, CUIWinSetupPages::waitScreen(), OuterDeckRow);

    for (const SNavigation& link : navigation)
    {
        TCSI_ASSERT_TEXT(link.page >= 0 && link.page < PageCount && link.row >= 1 &&
                             link.row <= static_cast<int>(pages[link.page].size()) &&
                             link.deckRow >= 0 &&
                             link.deckRow <= static_cast<int>(pages[link.page].size()),
                         "setup navigation names a row its page does not have");
        SWidget& button = layout.widgets[static_cast<size_t>(first[link.page] + link.row - 2)];
        const int deck = link.deckRow == 0 ? PageDeckRow : first[link.page] + link.deckRow - 1;
        TCSI_ASSERT_TEXT(layout.widgets[static_cast<size_t>(deck - 1)].type == EWidget::CardDeck,
                         "setup navigation selects a card of a row that is no deck");
        button.selectsPage(deck, link.card);
    }
    return layout;
}

const CWindowLayout& CUIWinSetupLayout::layout()
{
    static const CWindowLayout whole = [] {
        std::vector<SPage> pages;
        for (int number = 0; number < PageCount; ++number)
            pages.push_back(page(number));
        CWindowLayout made = compose(pages, navigation());
        // An entry shows one page of many: the widgets of the others make their looks only
        // when shown.
        made.looksOnDemand = true;
        return made;
    }();
    return whole;
}

int CUIWinSetupLayout::firstRow(int page)
{
    TCSI_ASSERT_TEXT(page >= 0 && page < PageCount, "setup window has no such page");
    int row = PageDeckRow + 1;
    for (int number = 0; number < page; ++number)
        row += static_cast<int>(CUIWinSetupLayout::page(number).size());
    return row;
}

int CUIWinSetupLayout::restoreScreenRow()
{
    return firstRow(PageCount - 1) + static_cast<int>(page(PageCount - 1).size());
}

int CUIWinSetupLayout::waitScreenRow()
{
    return static_cast<int>(layout().widgets.size());
}

SWidget CUIWinSetupPages::cardPanel(int card)
{
    static const ActionFactory shows[] = {
        SetupPage::enterSubMode<1>,
        SetupPage::enterSubMode<28>,
        SetupPage::enterSubMode<27>,
        SetupPage::enterSubMode<132>,
        nullptr,
        SetupPage::enterSubMode<99>,
        SetupPage::enterSubMode<135>,
        SetupPage::enterSubMode<28>,
        SetupPage::enterSubMode<131>,
        SetupPage::enterSubMode<1>,
        nullptr,
    };
    static_assert(std::size(shows) == CUIWinSetupLayout::PageCount);
    // The factories follow the table of the cards' sub-modes.
    TCSI_ASSERT_TEXT((shows[card] == nullptr) == (CUIWinSetupLayout::showSubMode(card) < 0),
                     "setup card without its show action");
    SWidget panel = SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234)
                        .asContainer()
                        .look(CUIWinSetupLooks::look("Plain"));
    if (shows[card] != nullptr)
        panel.onShow(shows[card]);
    return panel;
}

CUIWinSetupLayout::SPage CUIWinSetupPages::placeholder(int card)
{
    return {
        cardPanel(card),
        CWindowFrame::dialogBar(2, 1),
        CWindowFrame::delimiter(3, 2),
        escKey(4, 2).named("w0266").selectsPage(0, 0),
    };
}

SWidget CUIWinSetupPages::escKey(int number, int parent)
{
    return CWindowFrame::escKey(number, parent, DialogKey);
}

SWidget CUIWinSetupPages::okKey(int number, int parent)
{
    return CWindowFrame::okKey(number, parent, DialogKey);
}

} // namespace UICKR7
