// The archives the machine ships, as the build made them into its data folder: python3's zipfile
// lists exactly the names the drawing tool gives, ImageMagick decodes every member to the pixels
// the tool drew, the machine's own decoders read every picture through the bitmap stream
// factory, and the English help pages are the sources of data/ui_language/english.
#include "UICUtilTestSupport.h"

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
        m_source = envFolder("T52_SOURCE_DIR");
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
    const std::string temp = data().data() + "/member";
    for (const auto& [archive, list] :
         {std::pair<std::string, std::string>{"ui_graphics.zip", "graphics"},
          {"ui_wallpapers.zip", "wallpapers"}})
    {
        const std::vector<std::string> names = zipNames(archive);
        EXPECT_EQ(names, lines(ziptest::run(m_tool + " --list " + list))) << archive;
        for (const std::string& name : names)
        {
            SCOPED_TRACE(name);
            const std::string file = temp + "." + name.substr(name.size() - 3);
            ziptest::run("unzip -p " + shellQuote(m_appData + "/" + archive) + " " +
                         shellQuote(name) + " > " + shellQuote(file));
            const std::string decoded =
                ziptest::run("convert " + shellQuote(file) + " -depth 8 rgb:-");
            const std::string drawn =
                ziptest::run(m_tool + " --rgb " + shellQuote(name) + " " + shellQuote(m_appData));
            EXPECT_FALSE(drawn.empty());
            EXPECT_TRUE(decoded == drawn) << "ImageMagick decodes " << decoded.size()
                                          << " bytes, the tool drew " << drawn.size();
        }
    }
}

TEST_F(ShippedArchivesTest, MachineFindsAndDecodesEveryShippedPictureAndTheDefaultHelpPage)
{
    for (const char* archive : {"ui_graphics.zip", "ui_language_english.zip"})
        std::filesystem::copy_file(m_appData + "/" + archive, data().data() + "/" + archive);
    std::vector<std::string> pictures = zipNames("ui_graphics.zip");
    onWin([&] {
        CUIBitmapStreamFactory factory;
        for (const std::string& member : pictures)
        {
            const std::string name = member.substr(0, member.size() - 4);
            SCOPED_TRACE(name);
            const std::vector<std::string> size =
                lines(ziptest::run("unzip -p " + shellQuote(m_appData + "/ui_graphics.zip") + " " +
                                   shellQuote(member) + " | identify -format '%w %h\\n' -"));
            ASSERT_FALSE(size.empty());
            UIF::TUIFRef<UIF::CUIFLoadableBitmapProvider> provider(
                new UIF::CUIFLoadableBitmapProvider(name.c_str(), nullptr));
            PegBitmap* bitmap = provider->getBitmap();
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(std::to_string(bitmap->width) + " " + std::to_string(bitmap->height),
                      size[0]);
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
