// The sewing window's table put together: the top of the tree, the pages renumbered into it in
// card order, the help page and the empty page, and the navigation clicks appended to their
// buttons. Made once, on the window thread's first build.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewWin.h"

#include <iterator>

namespace UICKR7
{

namespace
{

using Looks = CUIWinSewingLooks;

using SewPage::sewWin;

// A function and not a stored model, because the table is made once and shared, while the model
// belongs to the window being built.
UIF::CUIFPresentationModel* plainValueModel(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelValue();
}

// Picks between the page stack holder (0) and the help page (1).
UIF::CUIFPresentationModel* tutorialModel(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getControl()->getModelTutorialIsActive();
}

// The rows of the top above the pages.
std::vector<SWidget> upperTop()
{
    // Row n stands at index n - 1, and parents come before their children. The page stack must
    // stay the last of these rows, because firstRow counts the pages from PageStackRow + 1.
    constexpr int RootRow = CUIWinSewingLayout::RootRow;
    constexpr int OuterDeckRow = CUIWinSewingLayout::OuterDeckRow;
    constexpr int ScreenRow = CUIWinSewingLayout::ScreenRow;
    constexpr int HelpDeckRow = CUIWinSewingLayout::HelpDeckRow;
    constexpr int PageStackHolderRow = CUIWinSewingLayout::PageStackHolderRow;
    return {
        SWidget(RootRow, EWidget::Panel, 0, 0, 0, 320, 234)
            .asContainer()
            .styled("default")
            .look(Looks::look("LookPlain")),
        SWidget(OuterDeckRow, EWidget::CardDeck, RootRow, 0, 0, 320, 234)
            .bind(SModel::logic(plainValueModel))
            .asContainer()
            .look(Looks::look("LookPlain")),
        SWidget(ScreenRow, EWidget::Panel, OuterDeckRow, 0, 0, 320, 234)
            .asContainer()
            .styled("_wallpaper")
            .look(Looks::custom("s0:k1 FB=bmp:null(1,0,1,0,0)")),
        SWidget(HelpDeckRow, EWidget::CardDeck, ScreenRow, 0, 0, 320, 234)
            .bind(SModel::logic(tutorialModel))
            .asContainer()
            .look(Looks::look("LookPlain")),
        SWidget(PageStackHolderRow, EWidget::Panel, HelpDeckRow, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::look("LookPlain")),
        SWidget(CUIWinSewingLayout::PageStackRow, EWidget::CardDeck, PageStackHolderRow, 0, 0, 320,
                234)
            .asContainer()
            .look(Looks::look("LookPlain")),
    };
}

// Becomes card 1 of the outer deck because the screen panel, its card 0, has a lower row.
SWidget emptyPage(int row)
{
    return SWidget(row, EWidget::Panel, CUIWinSewingLayout::OuterDeckRow, 0, 0, 320, 234)
        .styled("_wallpaper")
        .look(Looks::custom("s0:k1 fill=565:0xffe0 FB=bmp:null(1,0,1,0,0) "
                            "MB=bmp:HOURGLASS_SMALL(1,0,1,0,0)"));
}

} // namespace

// Builds the page's table anew on each call, so a caller owns what it gets.
CUIWinSewingLayout::SPage CUIWinSewingLayout::page(int number)
{
    using Pages = CUIWinSewingPages;
    // The position in this list is the card number that navigation links use, so a new page must
    // not be put between others without renumbering those links.
    static SPage (*const pages[])() = {
        Pages::mainPage,
        Pages::balancePage,
        Pages::combinationOverviewPage,
        Pages::placeholderPage,
        Pages::needlePage,
        Pages::patternSettingsPage,
        Pages::threadTensionPage,
        Pages::memoryPage,
        Pages::buttonholeLengthPage,
        Pages::presserFootPressurePage,
        Pages::taperingLengthPage,
        Pages::patternAnglePage,
        Pages::combinationAnglePage,
        Pages::personalProgramPage,
        Pages::presserFootPage,
        Pages::cuttingSpaceWidthPage,
        Pages::darningLengthPage,
        Pages::helpPage,
    };
    // 17 cards and the help page make 18 entries. This catches a wrong count, not a wrong order.
    static_assert(std::size(pages) == PageCount + 1);
    TCSI_ASSERT_TEXT(number >= 0 && number <= HelpPage, "sewing window has no such page");
    return pages[number]();
}

// Appends the pages first and the links last, since a link can be resolved only when the start row
// of its page is known.
CWindowLayout CUIWinSewingLayout::compose(const std::vector<SPage>& pages,
                                          const std::vector<SNavigation>& navigation)
{
    TCSI_ASSERT_TEXT(pages.size() == PageCount + 1, "sewing layout needs every page");
    CWindowLayout layout;
    layout.bitmaps.assign(CUIWinSewingBitmaps::getTable().begin(),
                          CUIWinSewingBitmaps::getTable().end());
    layout.disabledDerivation = CWindowLayout::EDisabledDerivation::eBeforeModelBitmap;
    layout.widgets = upperTop();

    // Holds the whole table's row of each page's panel. The top has six rows, so page 0 starts at
    // 7; if it had 100 rows, page 1 would start at 107.
    std::vector<int> first(pages.size());
    for (size_t number = 0; number < pages.size(); ++number)
    {
        const SPage& page = pages[number];
        TCSI_ASSERT_TEXT(!page.empty() && page[0].number == 1 && page[0].parent == 0,
                         "sewing page table does not start with its panel");
        // The help page hangs on the help deck, where the page stack holder is already card 0, and
        // so becomes card 1.
        const int deck = static_cast<int>(number) == HelpPage ? HelpDeckRow : PageStackRow;
        first[number] = CWindowLayout::appendPart(layout.widgets, page, deck);
    }
    // Must stay the last row added, because emptyPageRow takes the table's size as its row.
    layout.widgets.push_back(emptyPage(static_cast<int>(layout.widgets.size()) + 1));

    for (const SNavigation& link : navigation)
    {
        // The page number is tested first, so that pages is not indexed with a number out of
        // range.
        TCSI_ASSERT_TEXT(link.page >= 0 && link.page <= HelpPage && link.row >= 1 &&
                             link.row <= static_cast<int>(pages[link.page].size()),
                         "sewing navigation names a row its page does not have");
        // Both numbers count from 1, hence the 2. Row 3 of page 0 gives 7 + 3 - 2 = 8, the index
        // of row 9.
        SWidget& button = layout.widgets[static_cast<size_t>(first[link.page] + link.row - 2)];
        button.selectsPage(link.deck == EDeck::PageStack ? PageStackRow : HelpDeckRow, link.card);
    }
    return layout;
}

const CWindowLayout& CUIWinSewingLayout::layout()
{
    // A local static is initialised once, on first use, and lives until the program ends, so the
    // returned reference stays valid.
    static const CWindowLayout whole = [] {
        std::vector<SPage> pages;
        for (int number = 0; number <= HelpPage; ++number)
            pages.push_back(page(number));
        // The two on-demand settings are made on the result and not in compose, so a table
        // composed directly does not get them here.
        CWindowLayout made = compose(pages, navigation());
        // An entry shows one page of many: the others are made when first shown, and of the
        // widgets made only the shown ones make their looks.
        made.looksOnDemand = true;
        made.cardsOnDemand = true;
        return made;
    }();
    return whole;
}

// Repeats the row count of compose without making the whole layout, at the cost of building each
// earlier page to learn its size. The two must agree on the page order.
int CUIWinSewingLayout::firstRow(int page)
{
    TCSI_ASSERT_TEXT(page >= 0 && page <= HelpPage, "sewing window has no such page");
    int row = PageStackRow + 1;
    for (int number = 0; number < page; ++number)
        row += static_cast<int>(CUIWinSewingLayout::page(number).size());
    return row;
}

int CUIWinSewingLayout::emptyPageRow()
{
    // Rows count from 1, so the size is also the last row's number. The first call makes the whole
    // layout.
    return static_cast<int>(layout().widgets.size());
}

// Number 1 and parent 0 are what compose demands of a page's first row.
SWidget CUIWinSewingPages::dialogPanel()
{
    return SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234)
        .asContainer()
        .styled("_dialog")
        .look(CUIWinSewingLooks::look("LookYellow"));
}

SWidget CUIWinSewingPages::dialogBar(int number, int parent)
{
    // 192 + 42 = 234 puts the bar at the foot of the page.
    return SWidget(number, EWidget::Panel, parent, 0, 192, 320, 42)
        .asContainer()
        .styled("_dialogbar")
        .look(CUIWinSewingLooks::look("LookPlain"));
}

SWidget CUIWinSewingPages::delimiter(int number, int parent)
{
    // Lies at the top of its parent, so it marks the bar's upper edge only when the bar is the
    // parent.
    return SWidget(number, EWidget::Panel, parent, 0, 0, 320, 1)
        .styled("_delemiter")
        .look(CUIWinSewingLooks::look("LookDarkGrey"));
}

SWidget CUIWinSewingPages::escButton(int number, int parent)
{
    // Covers x 273 to 313. The OK button ends at 263, which leaves a gap of 10 between them.
    return SWidget(number, EWidget::ActionButton, parent, 273, 4, 40, 35)
        .styled("esc")
        .named("w0266")
        .look(CUIWinSewingLooks::look("LookGreyIconButton", {"ESC"}));
}

SWidget CUIWinSewingPages::okButton(int number, int parent)
{
    // Sets no name, unlike the ESC button.
    return SWidget(number, EWidget::ActionButton, parent, 223, 4, 40, 35)
        .styled("ok")
        .look(CUIWinSewingLooks::look("LookGreyIconButton", {"OK"}));
}

} // namespace UICKR7
