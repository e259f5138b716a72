// The pressure-control strategies in the booted machine: the start-up routine registered the
// nine prototypes before any manager existed, each reads its stored object through the
// machine's own persistence manager from the fresh data folder, and the teardown releases them
// while the message layer still runs, with the window observers of the controllers that the
// presser foot initialised.
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "presser_foot/PCS/CBaseFabricThickness.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class PresserFootStrategiesRoad : public t52process::CBootedMachineTest
{
};

TEST_F(PresserFootStrategiesRoad, TheStartUpRegistersTheNineStrategiesAndTheTeardownReleasesThem)
{
    ASSERT_TRUE(isStarted());
    PCS::CStrategyRegistry& registry = PCS::CStrategyRegistry::getInstance();
    std::vector<std::string> names;
    for (const auto& [name, entry] : registry.getEntries())
    {
        names.push_back(name);
        ASSERT_TRUE(entry->isComplete()) << name;
        // Only the registry and the copy here hold it.
        EXPECT_EQ(entry->getPressureController()->getRefCount(), 2u) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Constant", "Floating", "Regulation"}));

    ASSERT_TRUE(registry.readConfigurationAll());
    auto* floating = dynamic_cast<PCS::CBaseFabricThickness*>(
        registry.find("Floating")->getFabricThickness().get());
    ASSERT_NE(floating, nullptr);
    EXPECT_STREQ(floating->getName(), "PCS_CPCSFabricThicknessStratFloating");
    EXPECT_TRUE(floating->isConfigured());

    // The presser foot's control unit initialised and started them at boot: the three
    // controllers follow "FFY_Enable" beside the fabric feed.
    auto& windows = UMSI::CMsgUMSPositionWindowReached::CWindowManager::getInstance();
    EXPECT_EQ(windows.getReceiverCount("FFY_Enable"), 1 + 3);

    m_started = false;
    t52process::terminateMachine();
    EXPECT_TRUE(registry.getEntries().empty());
    // Nobody follows the window any more: neither the controllers nor the machine's own fabric
    // feed, which ended with the machine.
    EXPECT_EQ(windows.getReceiverCount("FFY_Enable"), 0);
}

} // namespace
