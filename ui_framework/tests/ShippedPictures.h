// The pictures a build ships in "ui_graphics.zip", for the tests of a window's bitmap factories:
// the archive's members as python3's zipfile lists them, the pictures as ImageMagick decodes them,
// the archive drawn again by the picture tool, a bitmap stream factory that serves the members by
// name, and a fixture that draws one picture through the framework over a fill.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "persistence/tests/ZIPTestTools.h"
#include "ui_framework/UIF/CUIFBitmapDescriptor.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/tests/KitWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace shippedpictures
{

constexpr uint16_t White = 0xFFFF;
constexpr uint16_t Red = 0xF800;
constexpr uint16_t Green = 0x07E0;
constexpr uint16_t Yellow = 0xFFE0;

inline std::string envFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

using ziptest::readFile;
using ziptest::run;
using ziptest::shellQuote;

inline std::string shippedArchive()
{
    return envFolder("T52_BUILD_DIR") + "/AppData/ui_graphics.zip";
}

// The shipped archive, unpacked once per process into a folder of its own, removed at exit.
inline const std::string& shippedFolder()
{
    struct CFolder
    {
        CFolder()
        {
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
            run("unzip -q -o " + shellQuote(shippedArchive()) + " -d " + shellQuote(path));
        }
        ~CFolder() { std::filesystem::remove_all(path); }
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("t52-shipped-pictures-" + std::to_string(::getpid())))
                                     .string();
    };
    static const CFolder folder;
    return folder.path;
}

// The member file of a picture name: its PNG or GIF, exactly as named; "" when there is none.
inline std::string memberOf(const std::string& name)
{
    for (const char* extension : {".png", ".gif"})
        if (std::filesystem::exists(shippedFolder() + "/" + name + extension))
            return shippedFolder() + "/" + name + extension;
    return "";
}

// How often each stem ("ESC" of "ESC.png") is a member, as python3's zipfile lists them.
inline std::map<std::string, int> archiveStems()
{
    std::istringstream listing(run(ziptest::python() +
                                   " -c \"import sys, zipfile; "
                                   "print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" " +
                                   shellQuote(shippedArchive())));
    std::map<std::string, int> stems;
    for (std::string member; std::getline(listing, member);)
        ++stems[member.substr(0, member.rfind('.'))];
    return stems;
}

// A picture as ImageMagick decodes it: 8-bit red, green, blue and alpha per pixel.
struct CDecoded
{
    int width = 0;
    int height = 0;
    std::string rgba;

    uint8_t at(int x, int y, int channel) const
    {
        return static_cast<uint8_t>(rgba[static_cast<size_t>((y * width + x) * 4 + channel)]);
    }
    bool opaque(int x, int y) const { return at(x, y, 3) != 0; }
    uint16_t rgb565(int x, int y) const
    {
        return UIF::makeRgb565(at(x, y, 0), at(x, y, 1), at(x, y, 2));
    }
    int opaqueCount() const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += opaque(x, y);
        return n;
    }
};

// The first frame of each named member as ImageMagick decodes it: the sizes from one identify,
// the pixels from one convert of all members, cut apart by those sizes.
inline std::map<std::string, CDecoded> decode(const std::set<std::string>& names)
{
    std::map<std::string, CDecoded> decoded;
    std::string files;
    for (const std::string& name : names)
        files += " " + shellQuote(memberOf(name) + "[0]");
    std::istringstream sizes(run("identify -format '%w %h\\n'" + files));
    const std::string rgba = run("convert" + files + " -depth 8 rgba:-");
    size_t at = 0;
    for (const std::string& name : names)
    {
        CDecoded& picture = decoded[name];
        sizes >> picture.width >> picture.height;
        const size_t n = static_cast<size_t>(picture.width * picture.height * 4);
        picture.rgba = rgba.substr(std::min(at, rgba.size()), n);
        EXPECT_EQ(picture.rgba.size(), n) << name;
        at += n;
    }
    EXPECT_EQ(at, rgba.size());
    return decoded;
}

// Factory 0 of a window's bitmap factories gives no provider; each other one, at each call, a
// loadable provider of its own with the name and the key colour of its table entry.
template <class TWindowBitmaps> void expectEachCallMakesAProviderOfItsOwn()
{
    EXPECT_EQ(TWindowBitmaps::getFactory(0)(), nullptr);
    const size_t registered = UIF::CUIFLoadableBitmapProvider::getRegisteredCount();
    for (size_t i = 1; i < TWindowBitmaps::FactoryCount; ++i)
    {
        const auto& bitmap = TWindowBitmaps::getTable()[i - 1];
        SCOPED_TRACE(bitmap.name);
        const auto factory = TWindowBitmaps::getFactory(i);
        UIF::TUIFRef<UIF::IUIFBitmapProvider> first(factory());
        UIF::TUIFRef<UIF::IUIFBitmapProvider> second(factory());
        ASSERT_NE(first.get(), second.get());
        EXPECT_EQ(first->getRefCount(), 1);
        EXPECT_EQ(second->getRefCount(), 1);
        auto* loadable = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(first.get());
        ASSERT_NE(loadable, nullptr);
        EXPECT_EQ(loadable->getName(), bitmap.name);
        EXPECT_EQ(loadable->hasTransparentColor(), bitmap.keyed);
        if (bitmap.keyed)
        {
            EXPECT_EQ(loadable->getTransparentColor(),
                      UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b));
        }
        EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getRegisteredCount(), registered + 2);
    }
    EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getRegisteredCount(), registered);
}

// A window's list of pictures (names separated by blanks, in factory order), and those pictures
// as ImageMagick decodes them, all at once on the first question.
class CWindowPictures
{
public:
    explicit CWindowPictures(const char* list)
    {
        std::istringstream in(list);
        for (std::string name; in >> name;)
            m_names.push_back(name);
    }
    const std::vector<std::string>& names() const { return m_names; }
    const CDecoded& decoded(const std::string& name) const
    {
        if (m_decoded.empty())
            m_decoded = decode(std::set<std::string>(m_names.begin(), m_names.end()));
        return m_decoded.at(name);
    }

private:
    std::vector<std::string> m_names;
    mutable std::map<std::string, CDecoded> m_decoded;
};

// The places that bound pictures: each picture of the names exactly of the size, or at most of
// it.
struct SPlace
{
    std::vector<std::string> names;
    int width;
    int height;
    bool exact;
};

// Each picture fits each place that names it; the names the places bound.
inline std::set<std::string> expectFit(const CWindowPictures& pictures,
                                       const std::vector<SPlace>& places)
{
    std::set<std::string> bounded;
    for (const SPlace& place : places)
        for (const std::string& name : place.names)
        {
            SCOPED_TRACE(name);
            bounded.insert(name);
            const CDecoded& picture = pictures.decoded(name);
            if (place.exact)
            {
                EXPECT_EQ(picture.width, place.width);
                EXPECT_EQ(picture.height, place.height);
            }
            else
            {
                EXPECT_LE(picture.width, place.width);
                EXPECT_LE(picture.height, place.height);
            }
        }
    return bounded;
}

// The picture's four corners are transparent, it has opaque pixels, and none of them reduces to
// one of the keys.
inline void expectTransparentGroundAndNoKeyColour(const CDecoded& picture,
                                                  const std::set<uint16_t>& keys)
{
    ASSERT_GT(picture.width, 0);
    for (const auto& [x, y] : {std::pair{0, 0},
                               {picture.width - 1, 0},
                               {0, picture.height - 1},
                               {picture.width - 1, picture.height - 1}})
        EXPECT_FALSE(picture.opaque(x, y)) << "corner " << x << "," << y;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            if (!picture.opaque(x, y))
                continue;
            ASSERT_EQ(keys.count(picture.rgb565(x, y)), 0u)
                << "opaque pixel " << x << "," << y << " in a key colour";
        }
    EXPECT_GT(picture.opaqueCount(), 0);
}

// The disabled form of a picture is the picture in one grey: the same pixels opaque, all of them
// one grey, and with `lighter` each lighter than the picture's own pixel there.
inline void expectOneGreyForm(const CDecoded& picture, const CDecoded& grey, bool lighter)
{
    ASSERT_EQ(picture.width, grey.width);
    ASSERT_EQ(picture.height, grey.height);
    std::set<uint16_t> greys;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            ASSERT_EQ(picture.opaque(x, y), grey.opaque(x, y)) << x << "," << y;
            if (!grey.opaque(x, y))
                continue;
            greys.insert(grey.rgb565(x, y));
            EXPECT_TRUE(grey.at(x, y, 0) == grey.at(x, y, 1) &&
                        grey.at(x, y, 1) == grey.at(x, y, 2));
            if (lighter)
            {
                EXPECT_GT(grey.at(x, y, 0), picture.at(x, y, 0));
            }
        }
    EXPECT_EQ(greys.size(), 1u);
}

// "ui_graphics.zip" as the picture tool draws it again into a folder of its own, with the shipped
// font files.
inline std::string drawnAgain()
{
    const std::string appData = envFolder("T52_BUILD_DIR") + "/AppData";
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("t52-pictures-rerun-" + std::to_string(::getpid())))
                                   .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* font : {"ui_font_default.bin", "ui_font_bold.bin"})
        std::filesystem::copy_file(appData + "/" + font, folder + "/" + font);
    run(ziptest::python() + " " +
        shellQuote(std::string(t52test::sourceRoot()) + "/tools/make_ui_graphics.py") + " " +
        shellQuote(folder));
    const std::string again = readFile(folder + "/ui_graphics.zip");
    std::filesystem::remove_all(folder);
    return again;
}

// The bitmap stream factory of the tests: the shipped members by their exact names, counting
// what is asked for, with no missing-bitmap picture of its own.
class CShippedFactory : public UIF::IUIFBitmapStreamFactory
{
public:
    class CReader : public IStreamReader
    {
    public:
        CReader(std::string bytes, std::string type)
            : m_bytes(std::move(bytes)), m_type(std::move(type))
        {
        }
        int getSize() override { return static_cast<int>(m_bytes.size()); }
        std::string getType() override { return m_type; }
        int read(uint8_t* buffer, int count) override
        {
            const size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - m_at);
            std::copy_n(m_bytes.data() + m_at, n, buffer);
            m_at += n;
            return static_cast<int>(n);
        }

    private:
        std::string m_bytes;
        std::string m_type;
        size_t m_at = 0;
    };

    CShippedFactory() { UIF::setBitmapStreamFactory(this); }
    ~CShippedFactory() override { UIF::setBitmapStreamFactory(nullptr); }

    UIF::CUIFValueModel* createLanguageModel() override { return nullptr; }
    const uint8_t* getMissingBitmapStream(const char*, int32_t& length) override
    {
        length = 0;
        return nullptr;
    }
    IStreamReader* openStream(const char* name) override
    {
        ++asked[name];
        const std::string file = memberOf(name);
        if (file.empty())
            return nullptr;
        return new CReader(readFile(file), file.substr(file.size() - 3));
    }
    bool exists(const char* name) override { return !memberOf(name).empty(); }
    void setLanguage(const char*) override {}

    std::map<std::string, int> asked;
};

// A window on the kit with the shipped pictures: one panel at a time, filled, showing the
// picture of a factory at its top left.
class CPicturesDrawnTest : public kitwindow::KitWindowTest
{
protected:
    using Factory = UIF::IUIFBitmapProvider* (*)();
    static constexpr uint16_t Fill = 0x001F;
    static constexpr int Left = 10;
    static constexpr int Top = 10;

    // A panel of the size at (10, 10), filled, its fixed bitmap from the factory at the top
    // left; the screen drawn.
    UIF::CUIFVisualAspect* show(Factory factory, int w, int h, uint16_t fill = Fill)
    {
        if (m_panel)
        {
            window->remove(m_panel, false);
            delete m_panel;
        }
        m_panel = new UIF::CUIFPanel(Left, Top, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        UIF::CUIFVisualAspect* aspect =
            kitwindow::look(m_panel, 1, UIF::CUIFColor(fill), UIF::CUIFColor());
        UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(factory());
        aspect->getFixedBitmap()->setBitmap(provider.get(), UIF::CUIFPlacement(0, 0, 0, 0, false));
        window->add(m_panel, false);
        kit.pm->draw();
        return aspect;
    }
    uint16_t shown(int x, int y) { return kit.screen.getPixel(Left + x, Top + y); }
    // The panel's pixels, row by row.
    std::vector<uint16_t> shownPixels(int w, int h)
    {
        std::vector<uint16_t> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.push_back(shown(x, y));
        return pixels;
    }

    CShippedFactory factory;

private:
    UIF::CUIFPanel* m_panel = nullptr;
};

} // namespace shippedpictures
