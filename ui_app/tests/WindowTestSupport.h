// Helpers of the generated windows' tests: the tree dump compared with golden text of
// ui_app/tests/golden or another folder (the actual text kept beside in the temporary folder on a
// mismatch; T52_UPDATE_GOLDEN rewrites the golden file), and the pictures a built tree names that
// the shipped "ui_graphics.zip" of the build's data folder lacks, as python3's zipfile lists it.
// Also what the window tests do with an open tree on the window thread: its widgets numbered as
// the rows of its table, a row's button clicked, the row a deck shows, and the screen drawn.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/UIFKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace windowtest
{

// A tree's widgets in the order of its table: row n is widgets[n - 1].
using Widgets = std::vector<UIF::CUIFWidget*>;

// Runs fn on the window thread against the window's open tree; without one the test fails.
template <class Runner, class Window>
void onOpenTree(Runner& win, Window* const& window, const std::function<void(const Widgets&)>& fn)
{
    win.runAndWait([&] {
        ASSERT_NE(window->getContent(), nullptr);
        fn(UICKR7::CWindowDump::widgets(window->getContent()));
    });
}

// As a touch would: the button's own click, then its actions. A row that is no button fails.
inline void clickRow(const Widgets& widgets, int row)
{
    auto* button = dynamic_cast<UIF::CUIFClickable*>(widgets.at(row - 1));
    ASSERT_NE(button, nullptr) << "row " << row;
    button->click();
}

// The row of the card the deck of the row shows: 0 when the row is no deck or it shows no
// card, -1 when the card is not in the tree.
inline int shownCardRow(const Widgets& widgets, int deckRow)
{
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(deckRow - 1));
    if (deck == nullptr || deck->getShownCard() == nullptr)
        return 0;
    for (size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i] == deck->getShownCard()->getWidget())
            return static_cast<int>(i) + 1;
    return -1;
}

// On the window thread: the whole screen drawn anew, then its top rows, 320 pixels each.
inline std::vector<uint16_t> drawnScreenRows(int rows)
{
    std::vector<uint16_t> pixels;
    PegScreen* screen = UIF::getScreen();
    UIF::flushPendingRedraw();
    screen->invalidate(screen->rect());
    UIF::getPresentationManager()->draw();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 320; ++x)
            pixels.push_back(screen->getPixel(x, y));
    return pixels;
}

inline std::string envFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void expectGoldenText(const std::string& actual, const std::string& name,
                             const std::string& folder = "ui_app/tests/golden")
{
    const std::string source = std::string(t52test::sourceRoot());
    ASSERT_FALSE(source.empty()) << "T52_SOURCE_DIR is not set";
    const std::string golden = source + "/" + folder + "/" + name + ".txt";
    if (std::getenv("T52_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << actual;
    const std::string expected = readFile(golden);
    if (expected == actual)
        return;
    const std::string kept = (std::filesystem::temp_directory_path() /
                              ("t52-" + name + "-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    std::ofstream(kept, std::ios::binary) << actual;
    EXPECT_EQ(expected, actual) << "golden " << golden << ", actual text kept in " << kept;
}

// The member names of the shipped graphics archive without their extensions.
inline std::vector<std::string> shippedPictures()
{
    const std::string archive = envFolder("T52_BUILD_DIR") + "/AppData/ui_graphics.zip";
    std::vector<std::string> names;
    if (!std::filesystem::exists(archive))
    {
        ADD_FAILURE() << "no archive " << archive;
        return names;
    }
    const std::string command = "python3 -c \"import sys, zipfile; "
                                "print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" '" +
                                archive + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
    {
        ADD_FAILURE() << "python3 could not be started";
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
    {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        const size_t dot = name.rfind('.');
        names.push_back(dot == std::string::npos ? name : name.substr(0, dot));
    }
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return names;
}

// The pictures the built tree names that the shipped archive does not hold.
inline std::vector<std::string> unshippedPictures(UIF::CUIFWidget* root)
{
    const std::vector<std::string> shipped = shippedPictures();
    std::vector<std::string> missing;
    for (const std::string& name : UICKR7::CWindowDump::pictureNames(root))
        if (std::find(shipped.begin(), shipped.end(), name) == shipped.end())
            missing.push_back(name);
    return missing;
}

} // namespace windowtest
