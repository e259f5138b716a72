// The archives the machine ships, as the build made them into its data folder: python3's zipfile
// lists exactly the names the drawing tool gives, ImageMagick decodes every member to the pixels
// the tool drew, the machine's own decoders read every picture through the bitmap stream
// factory, and the English help pages are the sources of data/ui_language/english.
#include "UICUtilTestSupport.h"
#include "cmake/TestSourceRoot.h"

#include "persistence/tests/ZIPTestTools.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace ShippedArchivesTests
{

using UICUtil::CUIBitmapStreamFactory;
using ziptest::shellQuote;

std::string envFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class ShippedArchivesTest : public UICUtilTest::CUtilFixture
{
protected:
    void SetUp() override
    {
        UICUtilTest::CUtilFixture::SetUp();
        m_source = std::string(t52test::sourceRoot());
        m_appData = envFolder("T52_BUILD_DIR") + "/AppData";
        ASSERT_FALSE(m_source.empty()) << "T52_SOURCE_DIR is not set";
        ASSERT_TRUE(std::filesystem::exists(m_appData + "/ui_graphics.zip")) << m_appData;
        m_tool = ziptest::python() + " " + shellQuote(m_source + "/tools/make_ui_graphics.py");
    }

    std::vector<std::string> zipNames(const std::string& archive)
    {
        return lines(ziptest::run(ziptest::python() +
                                  " -c \"import sys, zipfile; "
                                  "print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" " +
                                  shellQuote(m_appData + "/" + archive)));
    }

    std::string m_source;
    std::string m_appData;
    std::string m_tool;
};

TEST_F(ShippedArchivesTest, EveryPictureDecodesToThePixelsTheToolDrew)
{
    // The tool writes every member's pixels at once; ImageMagick decodes each archive's members
    // in one run, frame after frame, member after member.
    const std::string drawn = data().data() + "/drawn";
    std::filesystem::create_directories(drawn);
    ziptest::run(m_tool + " --rgb " + shellQuote(m_appData) + " " + shellQuote(drawn));
    for (const auto& [archive, list] :
         {std::pair<std::string, std::string>{"ui_graphics.zip", "graphics"},
          {"ui_wallpapers.zip", "wallpapers"}})
    {
        SCOPED_TRACE(archive);
        const std::vector<std::string> names = zipNames(archive);
        EXPECT_EQ(names, lines(ziptest::run(m_tool + " --list " + list)));
        const std::string unpacked = data().data() + "/" + list;
        ziptest::run("unzip -q -o " + shellQuote(m_appData + "/" + archive) + " -d " +
                     shellQuote(unpacked));
        std::string files;
        for (const std::string& name : names)
            files += " " + shellQuote(unpacked + "/" + name);
        const std::string decoded = ziptest::run("convert" + files + " -depth 8 rgb:-");
        size_t at = 0;
        for (const std::string& name : names)
        {
            SCOPED_TRACE(name);
            const std::string expected = ziptest::readFile(drawn + "/" + name + ".rgb");
            EXPECT_FALSE(expected.empty());
            ASSERT_TRUE(decoded.compare(at, expected.size(), expected) == 0)
                << "ImageMagick's pixels differ from the tool's from byte " << at;
            at += expected.size();
        }
        EXPECT_EQ(at, decoded.size());
    }
}

TEST_F(ShippedArchivesTest, MachineFindsAndDecodesEveryShippedPictureAndTheDefaultHelpPage)
{
    for (const char* archive : {"ui_graphics.zip", "ui_language_english.zip"})
        std::filesystem::copy_file(m_appData + "/" + archive, data().data() + "/" + archive);
    std::vector<std::string> pictures = zipNames("ui_graphics.zip");
    // The sizes as identify reads them, the first frame of each member, in one run.
    const std::string unpacked = data().data() + "/sizes";
    ziptest::run("unzip -q -o " + shellQuote(m_appData + "/ui_graphics.zip") + " -d " +
                 shellQuote(unpacked));
    std::string files;
    for (const std::string& member : pictures)
        files += " " + shellQuote(unpacked + "/" + member + "[0]");
    const std::vector<std::string> sizes =
        lines(ziptest::run("identify -format '%w %h\\n'" + files));
    ASSERT_EQ(sizes.size(), pictures.size());
    onWin([&] {
        CUIBitmapStreamFactory factory;
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            const std::string name = pictures[i].substr(0, pictures[i].size() - 4);
            SCOPED_TRACE(name);
            UIF::TUIFRef<UIF::CUIFLoadableBitmapProvider> provider(
                new UIF::CUIFLoadableBitmapProvider(name.c_str(), nullptr));
            PegBitmap* bitmap = provider->getBitmap();
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(std::to_string(bitmap->width) + " " + std::to_string(bitmap->height),
                      sizes[i]);
            // Not the built-in missing picture.
            EXPECT_TRUE(factory.exists(name.c_str()));
        }
        UIF::TUIFRef<UIF::IUIFTextProvider> page(factory.getPageText("w4724.htm"));
        EXPECT_EQ(page->getText(),
                  ziptest::readFile(m_source + "/data/ui_language/english/w4724.htm"));
    });
    // The language archive holds exactly the page sources.
    std::vector<std::string> sources;
    for (const auto& entry :
         std::filesystem::directory_iterator(m_source + "/data/ui_language/english"))
        sources.push_back(entry.path().filename().string());
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(zipNames("ui_language_english.zip"), sources);
}

} // namespace ShippedArchivesTests
