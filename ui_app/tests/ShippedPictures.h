// Helpers of the picture tests of the generated windows: the graphics archive of the build's data
// folder unpacked once per test program, each picture as ImageMagick decodes it, the archive's
// members as python3's zipfile lists them, a bitmap stream factory that serves the unpacked
// members by name and counts what is asked for, and the archive drawn once more by the picture
// tool, to compare with the shipped one byte for byte.
#pragma once

#include "WindowTestSupport.h"

#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace windowtest
{

// The command's standard output; a command that fails fails the test.
inline std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

inline std::string quote(const std::string& text)
{
    return "'" + text + "'";
}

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
            run("unzip -q -o " + quote(shippedArchive()) + " -d " + quote(path));
        }
        ~CFolder() { std::filesystem::remove_all(path); }
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("t52-shipped-pictures-" + std::to_string(::getpid())))
                                     .string();
    };
    static const CFolder folder;
    return folder.path;
}

// The member file of a picture name: its PNG or GIF; empty when the archive has neither.
inline std::string memberOf(const std::string& name)
{
    for (const char* extension : {".png", ".gif"})
        if (std::filesystem::exists(shippedFolder() + "/" + name + extension))
            return shippedFolder() + "/" + name + extension;
    return "";
}

// How often each name stands in the archive, whatever its extension.
inline std::map<std::string, int> archiveMembers()
{
    std::istringstream listing(run("python3 -c \"import sys, zipfile; "
                                   "print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" " +
                                   quote(shippedArchive())));
    std::map<std::string, int> members;
    for (std::string member; std::getline(listing, member);)
        ++members[member.substr(0, member.rfind('.'))];
    return members;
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
};

// The first frame of each shipped picture of the names: the sizes from one identify, the pixels
// from one convert of all members, cut apart by those sizes. A name the archive lacks fails.
inline std::map<std::string, CDecoded> decodeShipped(const std::set<std::string>& names)
{
    std::map<std::string, CDecoded> decoded;
    std::string files;
    for (const std::string& name : names)
    {
        const std::string member = memberOf(name);
        EXPECT_FALSE(member.empty()) << "no picture " << name;
        if (!member.empty())
            files += " " + quote(member + "[0]");
    }
    std::istringstream sizes(run("identify -format '%w %h\\n'" + files));
    const std::string rgba = run("convert" + files + " -depth 8 rgba:-");
    size_t at = 0;
    for (const std::string& name : names)
    {
        if (memberOf(name).empty())
            continue;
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

// The bitmap stream factory of the tests: the shipped members by name, counting what is asked
// for, with no missing-bitmap picture of its own. Registered while it lives.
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

// The graphics archive as the picture tool draws it once more, with the fonts of the build's
// data folder, into a folder of its own.
inline std::string archiveDrawnAgain()
{
    const std::string appData = envFolder("T52_BUILD_DIR") + "/AppData";
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("t52-pictures-again-" + std::to_string(::getpid())))
                                   .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* font : {"ui_font_default.bin", "ui_font_bold.bin"})
        std::filesystem::copy_file(appData + "/" + font, folder + "/" + font);
    run("python3 " + quote(envFolder("T52_SOURCE_DIR") + "/tools/make_ui_graphics.py") + " " +
        quote(folder));
    const std::string again = readFile(folder + "/ui_graphics.zip");
    std::filesystem::remove_all(folder);
    return again;
}

} // namespace windowtest
