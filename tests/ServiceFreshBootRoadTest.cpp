// A machine that has not sewn, booted into Service as a technician boots it, on its real host
// window on an X server from a fresh copy of the data folder: the Control key held on the
// keyboard while the machine boots (xdotool, before the window opens). Clicks only, from the
// service menu:
// - "3", then "a": page 3a's presser-foot field shows the foot's height, and "3", then "b": page
//   3b's "mm" field shows it too. The stepper's calibration at boot lifts the foot past its
//   overlift switch, which references the measurement, and the measurement publishes the height
//   it reads there; the fields show it as "%.2f".
// - The machine information's "Memory KB:" (page 1b, and the setup machine page) shows the
//   host's memory: the host's total as /proc/meminfo lists it, in kilobytes, at most the
//   4,194,303 KB the 32-bit query carries.
//
// Run by CTest under xvfb-run (ServiceFreshBootOnXvfb); skipped without a display.
#include "tests/XServerWindowTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace servicefreshbootroadtest
{

class ServiceFreshBootOnDisplay : public t52process::CServiceByControlOnXServer
{
protected:
    // The model text that a widget of a test page shows (its row in the page's table, from 1);
    // empty when it shows none. Window thread.
    std::string pageTextHere(int subMode, int row)
    {
        using Layout = UICKR7::CUIWinServiceLayout;
        UIF::CUIFWidget* widget =
            window()->getRow(Layout::whole().firstRow(Layout::testPage(subMode)) + row - 1);
        UIF::CUIFPresentationModel* model = widget != nullptr ? widget->getModel() : nullptr;
        UIF::TUIFRef<UIF::IUIFTextProvider> text(model ? model->getTextProvider() : nullptr);
        return text && text->getText() ? text->getText() : "";
    }
    std::string pageText(int subMode, int row)
    {
        std::string text;
        onWin([&] { text = pageTextHere(subMode, row); });
        return text;
    }
    // The text the window's parameter model of the id shows (the information page's fields).
    std::string parameterText(int id)
    {
        std::string text;
        onWin([&] {
            UIF::TUIFRef<UICI::CUIParamAdapter> adapter(window()->getParameter(id));
            UIF::TUIFRef<UIF::IUIFTextProvider> provider(adapter->getTextProvider());
            text = provider && provider->getText() ? provider->getText() : "";
        });
        return text;
    }
    static const PARI::CVariant* published(int id)
    {
        static PARI::CParameterPtr last;
        last = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(last, PARI::TEMP, true) ? last->getValue(PARI::TEMP, true)
                                                                  : nullptr;
    }
    static std::string twoPlaces(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
        return text;
    }
    // The host's memory as the kernel lists it, in kilobytes; 0 when it does not.
    static uint64_t hostMemoryKB()
    {
        std::ifstream in("/proc/meminfo");
        std::string name;
        uint64_t kilobytes = 0;
        while (in >> name >> kilobytes)
        {
            if (name == "MemTotal:")
                return kilobytes;
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        return 0;
    }
};

// "3" (212, 36, 96 x 46 on the main menu), "a" (6, 30, 55 x 45 on the sensors menu) and its ESC
// (273, 196, 40 x 35), then "b" (71, 30). Page 3a's presser-foot field is its row 7, page 3b's
// "mm" field its row 7.
TEST_F(ServiceFreshBootOnDisplay, Pages3aAnd3bShowTheFootsHeightOnAMachineThatHasNotSewn)
{
    ASSERT_EQ(lastMode(), "2/1");
    // The foot's height, measured where the boot's calibration left it.
    ASSERT_TRUE(settle([&] { return published(PARI::TAV_PRESSER_FOOT_POSITION) != nullptr; }))
        << "the measurement published no height";
    const float height = published(PARI::TAV_PRESSER_FOOT_POSITION)->getFloat();
    EXPECT_GE(height, 0.0F);
    EXPECT_LE(height, 20.0F);

    clickUntil(260, 59, [&] { return menuShows(8); });
    ASSERT_TRUE(menuShows(8));
    clickUntil(33, 52, [&] { return lastMode() == "2/66"; });
    ASSERT_EQ(lastMode(), "2/66");
    ASSERT_TRUE(settle([&] { return !pageTextHere(66, 7).empty(); })) << "3a's field is empty";
    EXPECT_EQ(pageText(66, 7), twoPlaces(height));

    clickUntil(293, 213, [&] { return menuShows(8); });
    ASSERT_TRUE(menuShows(8));
    clickUntil(98, 52, [&] { return lastMode() == "2/59"; });
    ASSERT_EQ(lastMode(), "2/59");
    ASSERT_TRUE(settle([&] { return !pageTextHere(59, 7).empty(); })) << "3b's \"mm\" is empty";
    EXPECT_EQ(pageText(59, 7), twoPlaces(height));
}

TEST_F(ServiceFreshBootOnDisplay, TheMachineInformationShowsTheHostsMemory)
{
    const uint64_t host = hostMemoryKB();
    ASSERT_GT(host, 0u) << "no MemTotal in /proc/meminfo";
    const uint64_t expected = std::min<uint64_t>(host, 4194303u);
    ASSERT_TRUE(settle([&] { return published(PARI::TAV_RAM_SIZE_KB) != nullptr; }));
    EXPECT_EQ(static_cast<uint64_t>(published(PARI::TAV_RAM_SIZE_KB)->getLong()), expected);
    EXPECT_EQ(parameterText(PARI::TAV_RAM_SIZE_KB), std::to_string(expected));
}

} // namespace servicefreshbootroadtest
