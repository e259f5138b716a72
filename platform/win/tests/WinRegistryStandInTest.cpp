#include "platform/win/WinRegistryStandIn.h"
#include "platform/win/tests/WinTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

const char* const kKey = "Software\\Quallex\\Tav\\UUIWin32\\MainWindow";

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(WinRegistryStandIn, DwordsRoundTripAndOtherLinesStay)
{
    WinTestFolder folder;
    const std::string file = folder.root + "/config/registry";
    ::setenv("T52_REGISTRY", file.c_str(), 1);
    using WinRegistryStandIn::Result;

    // The 7 shows that a failed query leaves the caller's variable untouched.
    uint32_t v = 7;
    EXPECT_EQ(Result::NotFound, WinRegistryStandIn::queryDword(kKey, "xTopLeft", v));
    EXPECT_EQ(7u, v);
    // The section is spelt in lower case and kKey is not, so each later hit depends on case-blind
    // lookup.
    folder.write("config/registry", "T52SIM REGISTRY 1\n[Other\\Key]\n\"Name\"=1:6100\n"
                                    "[software\\quallex\\tav\\uuiwin32\\mainwindow]\n"
                                    "\"ytopleft\"=3:0102\n");
    EXPECT_EQ(Result::Ok, WinRegistryStandIn::setDword(kKey, "xTopLeft", 0xFFFFFFFBu));
    EXPECT_EQ(Result::Ok, WinRegistryStandIn::queryDword(kKey, "XTOPLEFT", v));
    EXPECT_EQ(-5, static_cast<int32_t>(v));
    // A value of another type is reported, and writing replaces it.
    std::string error;
    EXPECT_EQ(Result::WrongType, WinRegistryStandIn::queryDword(kKey, "yTopLeft", v, &error));
    EXPECT_NE(std::string::npos, error.find("REG_DWORD")) << error;
    EXPECT_EQ(Result::Ok, WinRegistryStandIn::setDword(kKey, "yTopLeft", 300));
    // 300 is 0x12C, stored low byte first as 2c010000. The replaced value keeps its place and its
    // old spelling, and the new one is appended to its key.
    EXPECT_EQ(readFile(file), "T52SIM REGISTRY 1\n[Other\\Key]\n\"Name\"=1:6100\n"
                              "[software\\quallex\\tav\\uuiwin32\\mainwindow]\n"
                              "\"ytopleft\"=4:2c010000\n\"xTopLeft\"=4:fbffffff\n");

    // A file that is no store is left alone.
    folder.write("config/registry", "garbage\n");
    EXPECT_EQ(Result::Corrupt, WinRegistryStandIn::queryDword(kKey, "xTopLeft", v));
    // The write has to refuse as well, or it would overwrite a file that belongs to something
    // else.
    EXPECT_EQ(Result::Corrupt, WinRegistryStandIn::setDword(kKey, "xTopLeft", 1));
    EXPECT_EQ("garbage\n", readFile(file));
    ::unsetenv("T52_REGISTRY");
}
