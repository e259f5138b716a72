// The pressure-control strategies in the booted machine: the start-up routine registered the
// fabric-thickness prototypes before any manager existed, and each reads its stored object
// through the machine's own persistence manager from the fresh data folder.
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

TEST_F(PresserFootStrategiesRoad,
       TheStartUpRegisteredTheFabricThicknessStrategiesAndTheyReadTheirObjects)
{
    ASSERT_TRUE(isStarted());
    PCS::CStrategyRegistry& registry = PCS::CStrategyRegistry::getInstance();
    std::vector<std::string> names;
    for (const auto& [name, entry] : registry.getEntries())
    {
        names.push_back(name);
        ASSERT_TRUE(entry->hasFabricThickness()) << name;
        // Only the registry and the copy here hold it.
        EXPECT_EQ(entry->getFabricThickness()->getRefCount(), 2u) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Constant", "Floating", "Regulation"}));

    ASSERT_TRUE(registry.readConfigurationAll());
    auto* floating = dynamic_cast<PCS::CBaseFabricThickness*>(
        registry.find("Floating")->getFabricThickness().get());
    ASSERT_NE(floating, nullptr);
    EXPECT_STREQ(floating->getName(), "PCS_CPCSFabricThicknessStratFloating");
    EXPECT_TRUE(floating->isConfigured());
    EXPECT_FLOAT_EQ(floating->getSharedConfig().getFeedDogHub(), 1.05f);
}

} // namespace
