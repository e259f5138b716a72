// The sewing screen's presser foot page on the booted machine, by touches only: the main page's
// foot key opens it, a touch on a foot of the machine declares that foot attached (the machine
// loads the stitch again for it and stands at the pattern's start, a jump), and ESC restores the
// foot that was attached when the page showed and shows the main page. The stitch display of the
// main page then still draws its current-stitch marker, the green square (0, 221, 0) at the stitch
// the needle sews next.
//
// The marker's pixels are counted over the machine's whole screen, drawn whole: nothing else on
// the sewing main page is drawn in that green, so the count is the marker's, the same after the
// page as at rest after the boot (the straight stitch's first stitch either way).
#include "tests/ShownWidgetTools.h"
#include "tests/T52UserInterfaceTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace presserfootpageroadtest
{

class PresserFootPageRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    int sewingPage()
    {
        int index = -1;
        onWin([&] { index = sewingPageHere(); });
        return index;
    }
    // The same, on the window thread (in a condition that settle reads).
    int sewingPageHere()
    {
        return t52process::shownCardIndex(mainApp->getSewing()->getWindow()->getPageStack());
    }
    void touchNamed(const char* name)
    {
        PegPoint at{-1, -1};
        onWin([&] { at = t52process::shownWidgetCentre(name); });
        ASSERT_GE(at.x, 0) << "no key \"" << name << "\" on the screen";
        touchScreen(at.x, at.y);
    }
    // The centre of the presser foot page's cell of the foot of that name: the list's cells show
    // the machine's known feet in their order, eight at a time from the first. (-1, -1) while the
    // foot is not among the first eight. Window thread.
    PegPoint footCell(const std::string& name)
    {
        const PARI::CParameterPtr known =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES);
        const PARI::CVariant* value = known.isNull() ? nullptr : known->getValue(PARI::TEMP, true);
        if (value == nullptr || !value->isStringList())
            return {-1, -1};
        const auto& names = value->getStringList();
        const auto found = std::find(names.begin(), names.end(), name);
        const size_t index = static_cast<size_t>(found - names.begin());
        UIF::CUIFCardDeck* deck = mainApp->getSewing()->getWindow()->getPageStack();
        UIF::CUIFWidget* page = deck->getShownCard() ? deck->getShownCard()->getWidget() : nullptr;
        if (found == names.end() || index >= 8 || page == nullptr)
            return {-1, -1};
        std::vector<UIF::CUIFWidget*> cells;
        for (UIF::CUIFWidget* widget : UICKR7::CWindowDump::widgets(page))
            if (dynamic_cast<UIF::CUIFList*>(widget->getParent()) != nullptr)
                cells.push_back(widget);
        if (cells.size() <= index)
            return {-1, -1};
        const PegRect screen = UICUtil::getWindowRoot()->mReal;
        const PegRect r = cells[index]->mReal;
        return PegPoint{static_cast<int16_t>((r.left + r.right) / 2 - screen.left),
                        static_cast<int16_t>((r.top + r.bottom) / 2 - screen.top)};
    }
    static std::string knownFeet()
    {
        const PARI::CParameterPtr known =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES);
        const PARI::CVariant* value = known.isNull() ? nullptr : known->getValue(PARI::TEMP, true);
        std::string all;
        if (value != nullptr && value->isStringList())
            for (const std::string& name : value->getStringList())
                all += " " + name;
        return all;
    }
    static std::string footName()
    {
        const PARI::CParameterPtr last =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_PRESSER_FOOT_NAME);
        const PARI::CVariant* value = last.isNull() ? nullptr : last->getValue(PARI::TEMP, true);
        return value != nullptr && value->isString() ? value->getString() : std::string();
    }
    int markerPixels()
    {
        const std::vector<uint16_t> pixels = screenPixels();
        const uint16_t green = UIF::makeRgb565(0, 221, 0);
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), green));
    }
    // Steps the clock until the marker shows as many pixels as expected (the display redraws
    // once the snapshot and the position reached it).
    bool markerShows(int expected)
    {
        for (int t = 0; t < 3000; t += 50)
        {
            if (markerPixels() == expected)
                return true;
            stepMs(50);
        }
        return false;
    }
};

// Choosing "2B" and leaving with ESC: the foot is again the one the page found (the family holder
// the machine recognised at boot, whose soles the page lists; before the mend its name was
// ignored and 2B stayed), and the main page's stitch display draws its marker as it did at rest
// after the boot (before that mend the controller's position on the start jump drew none until
// the display was started again).
TEST_F(PresserFootPageRoad, TheStitchDisplayKeepsItsMarkerAfterAFootIsChosenAndTheChoiceEscaped)
{
    ASSERT_TRUE(bootStitchShown());
    ASSERT_EQ(sewingPage(), 0);
    stepMs(500);
    const int atRest = markerPixels();
    ASSERT_GT(atRest, 20) << "the booted machine's stitch display draws its marker";
    const std::string before = footName();
    ASSERT_NE(before, "2B");
    // The main page's foot key (w0239), then the page's cell of "2B".
    touchNamed("w0239");
    ASSERT_TRUE(settle([&] { return sewingPageHere() == 14; }));
    PegPoint cell{-1, -1};
    ASSERT_TRUE(settle([&] {
        cell = footCell("2B");
        return cell.x >= 0;
    })) << "the page lists the foot 2B, the known feet are "
        << knownFeet();
    touchScreen(cell.x, cell.y, 500);
    EXPECT_TRUE(settle([&] { return footName() == "2B"; })) << "the foot is " << footName();
    // ESC in the dialog bar (w0266): the main page.
    touchNamed("w0266");
    EXPECT_TRUE(settle([&] { return sewingPageHere() == 0; }));
    EXPECT_TRUE(settle([&] { return footName() == before; }))
        << "ESC leaves the foot " << footName() << ", not " << before;
    EXPECT_TRUE(markerShows(atRest))
        << "the marker shows " << markerPixels() << " pixels, " << atRest << " at rest";
}

} // namespace presserfootpageroadtest
