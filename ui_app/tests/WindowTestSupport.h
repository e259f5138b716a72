// Helpers of the generated windows' tests: the tree dump compared with golden text of
// ui_app/tests/golden or another folder (the actual text kept beside in the temporary folder on a
// mismatch; T52_UPDATE_GOLDEN rewrites the golden file), and the pictures a built tree names that
// the shipped "ui_graphics.zip" of the build's data folder lacks, as python3's zipfile lists it.
#pragma once

#include "ui_app/UICKR7/CWindowDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace windowtest
{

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
    const std::string source = envFolder("T52_SOURCE_DIR");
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
