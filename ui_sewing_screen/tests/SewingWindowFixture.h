// The page fixture of the sewing window's tests: the machine booted in the test's process with
// its user interface in Sewing (a fresh copy of the data folder, the headless host window, the
// virtual clock), so the window is the real sewing frame's, built over the real sub-application
// on the window thread, with the machine's parameter owners, sewing controller, fonts and
// pictures. The tests reach the window on the window thread (onWin), set its decks, touch the
// screen as the touch panel does and compare the tree's dump and the screen with golden text and
// pictures of ui_sewing_screen/tests/golden. The machine terminates in Sewing after each test,
// which closes the window before its frame deletes it.
#pragma once

#include "tests/T52UserInterfaceTools.h"

#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_subapps/UICSew/CUICSewControl.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sewingwindowtest
{

inline const char* const GoldenFolder = "ui_sewing_screen/tests/golden";

class CSewingWindowTest : public t52process::CBootedUserInterfaceTest
{
protected:
    void SetUp() override
    {
        t52process::CBootedUserInterfaceTest::SetUp();
        if (HasFatalFailure())
            return;
        onWin([&] {
            window = mainApp->getSewing()->getWindow();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(window->isShown());
        });
        // The run mode is entered: the screen panel shows, not the hourglass.
        for (int tick = 0; tick < 1000 && outerCard() != 0; ++tick)
            stepMs(10);
        ASSERT_EQ(outerCard(), 0);
    }

    // The shown card's index of a deck (-1: none); window thread.
    static int shownIndex(UIF::CUIFCardDeck* deck)
    {
        if (deck == nullptr || deck->getShownCard() == nullptr)
            return -1;
        const auto& cards = deck->getCards();
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i] == deck->getShownCard())
                return static_cast<int>(i);
        return -1;
    }
    // The widget of the whole table's row in the built tree; window thread.
    UIF::CUIFWidget* row(int number)
    {
        const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(window->getRoot());
        return all.at(static_cast<size_t>(number - 1));
    }
    UIF::CUIFCardDeck* deckAt(int number) { return dynamic_cast<UIF::CUIFCardDeck*>(row(number)); }
    // The widget of a page's row (the page's own numbering).
    UIF::CUIFWidget* pageRow(int page, int number)
    {
        return row(UICKR7::CUIWinSewingLayout::firstRow(page) + number - 1);
    }

    int outerCard()
    {
        int index = -1;
        onWin([&] { index = shownIndex(deckAt(UICKR7::CUIWinSewingLayout::OuterDeckRow)); });
        return index;
    }
    int helpCard()
    {
        int index = -1;
        onWin([&] { index = shownIndex(deckAt(UICKR7::CUIWinSewingLayout::HelpDeckRow)); });
        return index;
    }
    int pageShown()
    {
        int index = -1;
        onWin([&] { index = shownIndex(window->getPageStack()); });
        return index;
    }
    // The page stack's selector set to its minimum plus the card.
    void showPage(int card)
    {
        onWin([&] {
            UIF::CUIFValueModel* model = window->getPageStack()->getValueModel();
            model->setValue(model->getMinimum() + static_cast<float>(card));
        });
        stepMs(50);
    }

    // A touch, down and up, at a point of the user interface's screen.
    void touch(int x, int y)
    {
        onWin([&] {
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            for (uint16_t type : {PegMsg::PointerDown, PegMsg::PointerUp})
            {
                PegMessage message(type, nullptr);
                message.setPoint(PegPoint{static_cast<int16_t>(screen.left + x),
                                          static_cast<int16_t>(screen.top + y)});
                UIF::getMessageQueue()->push(message);
            }
        });
        stepMs(50);
    }

    // The dump of the tree with the widgets inside the pages left out (each page issue checks
    // its own) and the widget numbers, which follow the pages' sizes, erased.
    std::string topDump()
    {
        std::string text;
        onWin([&] {
            std::set<UIF::CUIFWidget*> pages;
            for (int page = 0; page <= UICKR7::CUIWinSewingLayout::HelpPage; ++page)
                pages.insert(pageRow(page, 1));
            const std::vector<UIF::CUIFWidget*> all =
                UICKR7::CWindowDump::widgets(window->getRoot());
            std::istringstream lines(UICKR7::CWindowDump::dump(window->getRoot()));
            std::string line;
            size_t widget = 0;
            size_t cutBelow = std::string::npos; // indentation of the page being cut
            while (std::getline(lines, line))
            {
                const size_t indent = line.find_first_not_of(' ');
                const bool widgetLine = line[indent] == '#';
                if (widgetLine)
                {
                    UIF::CUIFWidget* current = all.at(widget++);
                    if (cutBelow != std::string::npos && indent <= cutBelow)
                        cutBelow = std::string::npos;
                    if (cutBelow == std::string::npos && pages.count(current) != 0)
                    {
                        text += line + "\n";
                        cutBelow = indent;
                        continue;
                    }
                }
                if (cutBelow != std::string::npos && (indent > cutBelow + 2 || widgetLine))
                    continue;
                text += line + "\n";
            }
        });
        // Widget numbers follow the sizes of the pages before: "#12" reads "#".
        std::string out;
        for (size_t i = 0; i < text.size(); ++i)
        {
            out += text[i];
            if (text[i] == '#')
                while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
                    ++i;
        }
        return out;
    }

    UICKR7::CUIWinSewing* window = nullptr;
};

} // namespace sewingwindowtest
