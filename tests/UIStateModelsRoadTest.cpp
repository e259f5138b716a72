// The screens' models of the running machine: booted in this process on the virtual clock in a
// fresh copy of the data folder, the controls of an optional subsystem show only when that
// subsystem is part of the machine.
#include "tests/T52ProcessTools.h"
#include "ui_utilities/UICUtil/CUIModelIsSubSystemRegistered.h"

#include <gtest/gtest.h>

namespace
{

class UIStateModelsRoad : public t52process::CBootedMachineTest
{
};

TEST_F(UIStateModelsRoad, AnOptionalSubsystemsControlsShowOnlyWhenItIsRegistered)
{
    const struct
    {
        const char* name;
        bool shown;
    } cases[] = {
        {"FFY", true},  // the fabric feed Y is part of this machine
        {"UFY", false}, // the upper feed is not
        {"ffy", false}, // names are exact
        {nullptr, false},
    };
    for (const auto& c : cases)
    {
        UIF::TUIFRef<UICUtil::CUIModelIsSubSystemRegistered> model(
            new UICUtil::CUIModelIsSubSystemRegistered(c.name));
        EXPECT_EQ(model->isEnabled(), c.shown) << (c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(model->isVisible(), c.shown) << (c.name != nullptr ? c.name : "(null)");
    }
}

} // namespace
