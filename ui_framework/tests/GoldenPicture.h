// Exact comparison of a 320 x 240 RGB565 frame with a golden picture of ui_framework/tests/golden
// by ImageMagick; the actual picture is kept beside in the temporary folder on a mismatch, and
// T52_UPDATE_GOLDEN rewrites the golden picture.
#pragma once

#include "platform/win/WinPng.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace goldenpicture
{

inline void expectGoldenPicture(const uint16_t* frame, const std::string& name)
{
    const char* source = std::getenv("T52_SOURCE_DIR");
    const std::string golden = std::string(source ? source : T52_SOURCE_FALLBACK) +
                               "/ui_framework/tests/golden/" + name + ".png";
    const std::string actual = (std::filesystem::temp_directory_path() /
                                ("t52-" + name + "-" + std::to_string(::getpid()) + ".png"))
                                   .string();
    ASSERT_TRUE(WinPng::writeRgb565(actual, frame, 320, 320, 240, ""));
    if (std::getenv("T52_UPDATE_GOLDEN"))
        std::filesystem::copy_file(actual, golden,
                                   std::filesystem::copy_options::overwrite_existing);
    FILE* p =
        ::popen(("compare -metric AE '" + golden + "' '" + actual + "' null: 2>&1").c_str(), "r");
    ASSERT_NE(nullptr, p);
    char buf[256] = {0};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    EXPECT_EQ("0", std::string(buf, n)) << "actual picture: " << actual;
    if (std::string(buf, n) == "0")
        std::filesystem::remove(actual);
}

} // namespace goldenpicture
