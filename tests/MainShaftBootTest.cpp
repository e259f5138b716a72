// The main shaft's manager booted in the machine program: its components read what the data
// folder holds and keep their defaults for everything missing; only the window table is needed,
// since the needle's top window is where every error move ends.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

// The main shaft's stored objects other than the window table.
const char* const OPTIONAL_OBJECTS[] = {"V/UMS_CDrive1.xml", "V/UMS_CCurrentObserverConfig1.xml",
                                        "V/SRC_CALIBRATION_SPEED1.xml",
                                        "V/UMS_CPositionController1.xml", "V/UMS1.xml"};
const char* const WINDOW_TABLE = "V/UMS_WindowEncoderManager1.xml";

bool contains(const std::string& log, const std::string& line)
{
    return log.find(line + "\n") != std::string::npos;
}

} // namespace

TEST(MainShaftBoot, BootsWithTheWindowTableAloneAndEveryOtherObjectMissing)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    for (const char* object : OPTIONAL_OBJECTS)
        ASSERT_TRUE(std::filesystem::remove(machine.data() / object)) << object;
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), 0) << log;
    for (const char* phase :
         {"create", "resolve relations", "read configuration", "initialise", "terminate"})
        EXPECT_TRUE(contains(log, std::string("boot: UMS ") + phase)) << phase << "\n" << log;
}

TEST(MainShaftBoot, WithoutTheWindowTableTheBootStopsAtTheInitialiseStep)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    ASSERT_TRUE(std::filesystem::remove(machine.data() / WINDOW_TABLE));
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), -1) << log;
    EXPECT_TRUE(contains(log, "boot: SYM fatal error")) << log;
    EXPECT_FALSE(contains(log, "boot: SYM started")) << log;
}
