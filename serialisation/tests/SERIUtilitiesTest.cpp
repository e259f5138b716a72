#include "serialisation/SERI/SERIUtilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string utilitiesTestRead(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(SERIUtilities, SplitAppendsPiecesOnlyWhenTheSeparatorOccurs)
{
    const struct
    {
        std::string text;
        std::vector<std::string> parts;
        bool result;
    } cases[] = {
        {"a|b|c", {"a", "b", "c"}, true},
        {"abc", {}, false},
        {"a|", {"a"}, false},
        {"|a", {"", "a"}, true},
        {"", {}, false},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> parts;
        EXPECT_EQ(SERI::split(c.text, "|", parts), c.result) << c.text;
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    std::vector<std::string> parts;
    EXPECT_FALSE(SERI::split("a|b", "", parts));
    EXPECT_TRUE(parts.empty());
}

TEST(SERIUtilities, CaseBlindSearchAndConversion)
{
    EXPECT_TRUE(SERI::containsNoCase("ThreadOwnerData.XML", "xml"));
    EXPECT_TRUE(SERI::containsNoCase("abc", ""));
    EXPECT_FALSE(SERI::containsNoCase("design.txt", "xml"));
    EXPECT_FALSE(SERI::containsNoCase(nullptr, "x"));
    EXPECT_FALSE(SERI::containsNoCase("x", nullptr));
    std::string text = "Pc_Card";
    SERI::toUpper(text);
    EXPECT_EQ(text, "PC_CARD");
    SERI::toLower(text);
    EXPECT_EQ(text, "pc_card");
    EXPECT_TRUE(SERI::isImportFromExternalMedia());
}

TEST(SERIUtilities, CopyFileCopiesEveryByteOrReportsFailure)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("seri_copy_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "_" + std::to_string(reinterpret_cast<std::uintptr_t>(&folder)));
    std::filesystem::create_directories(folder);
    std::string content;
    for (int i = 0; i < 10000; ++i)
        content += static_cast<char>(i * 7);
    {
        std::ofstream out(folder / "source.bin", std::ios::binary);
        out << content;
    }
    {
        std::ofstream out(folder / "target.bin", std::ios::binary);
        out << std::string(20000, 'x');
    }
    EXPECT_TRUE(SERI::copyFile((folder / "source.bin").string(), (folder / "target.bin").string()));
    EXPECT_EQ(utilitiesTestRead(folder / "target.bin"), content) << "an existing target is emptied first";

    EXPECT_FALSE(SERI::copyFile((folder / "missing.bin").string(), (folder / "other.bin").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "other.bin"));
    EXPECT_FALSE(SERI::copyFile((folder / "source.bin").string(), (folder / "no" / "such" / "folder.bin").string()));

    {
        std::ofstream out(folder / "empty.bin", std::ios::binary);
    }
    EXPECT_TRUE(SERI::copyFile((folder / "empty.bin").string(), (folder / "empty copy.bin").string()));
    EXPECT_EQ(std::filesystem::file_size(folder / "empty copy.bin"), 0u);
    std::filesystem::remove_all(folder);
}
