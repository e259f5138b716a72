// Exact comparison of an RGB565 frame (320 x 240 unless given) with a golden picture (of
// ui_framework/tests/golden unless another folder of the source tree is named) by ImageMagick; the
// actual picture is kept beside in the temporary folder on a mismatch, and T52_UPDATE_GOLDEN
// rewrites the golden picture.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "platform/win/WinPng.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace goldenpicture
{

// The golden picture of the name in the source tree (outside CTest: the configured one).
inline std::string goldenPath(const std::string& name,
                              const std::string& folder = "ui_framework/tests/golden")
{
    return std::string(t52test::sourceRoot()) + "/" + folder + "/" + name + ".png";
}

// A picture file of this test process in the temporary folder.
inline std::string tempPicture(const std::string& name)
{
    return (std::filesystem::temp_directory_path() /
            ("t52-" + name + "-" + std::to_string(::getpid()) + ".png"))
        .string();
}

// What a shell command prints (standard output and error, at most 255 characters); false when
// it cannot be started.
inline bool commandOutput(const std::string& command, std::string& out)
{
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return false;
    char buf[256] = {0};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    out.assign(buf, n);
    return true;
}

// The number of pixels that differ between two pictures, or the part of them that region names
// ("WxH+X+Y"), as ImageMagick counts them ("" when it cannot compare them; a failure when it
// cannot run).
inline std::string differingPixels(const std::string& expected, const std::string& actual,
                                   const std::string& region = "")
{
    const std::string part = region.empty() ? "" : "[" + region + "]";
    std::string out;
    if (!commandOutput(
            "compare -metric AE '" + expected + part + "' '" + actual + part + "' null: 2>&1", out))
        ADD_FAILURE() << "compare could not be started";
    return out;
}

// The box around the pixels that differ ("WxH+X+Y"), for the failure message: a picture that
// fails only now and then is gone with its machine, and the box says which widget it was.
inline std::string differingBox(const std::string& expected, const std::string& actual)
{
    std::string out;
    if (!commandOutput("convert '" + expected + "' '" + actual +
                           "' -compose difference -composite -threshold 0 -format '%@' info: 2>&1",
                       out))
        return "unknown";
    return out;
}

inline void expectGoldenPicture(const uint16_t* frame, const std::string& name,
                                const std::string& folder = "ui_framework/tests/golden",
                                int width = 320, int height = 240)
{
    const std::string golden = goldenPath(name, folder);
    const std::string actual = tempPicture(name);
    ASSERT_TRUE(WinPng::writeRgb565(actual, frame, width, width, height, ""));
    if (std::getenv("T52_UPDATE_GOLDEN"))
        std::filesystem::copy_file(actual, golden,
                                   std::filesystem::copy_options::overwrite_existing);
    const std::string differing = differingPixels(golden, actual);
    if (differing == "0")
    {
        std::filesystem::remove(actual);
        return;
    }
    EXPECT_EQ("0", differing) << "actual picture: " << actual << ", differing in the box "
                              << differingBox(golden, actual);
}

} // namespace goldenpicture
