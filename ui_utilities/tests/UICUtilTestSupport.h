// Helpers of the UI utilities' tests: a data folder of its own in a temporary directory (the
// current folder while it lives) with the file access factory and the ZIP handler, archives
// made in it by the zip tool, and a fixture that adds the parameter owner, a window thread and
// the script engine (its commands registered, message timers ready).
#pragma once

#include "UICIParamTestSupport.h"

#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/CMyTimerFactory.h"
#include "scripts/CMDI/CMDIRegistration.h"
#include "scripts/CMDI/CMsgCMDOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace UICUtilTest
{

using Members = std::vector<std::pair<std::string, std::string>>;

// What a peer on another thread received, in arrival order; take hands it over and starts
// afresh.
template <class T> class CRecord
{
public:
    void add(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back(std::move(value));
    }
    std::vector<T> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_items, {});
    }

private:
    std::mutex m_mutex;
    std::vector<T> m_items;
};

// One machine's data folder: made, entered and served by the file access factory and the ZIP
// handler; everything goes when it goes.
class CDataFolder
{
public:
    CDataFolder()
    {
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_zip = std::make_unique<PLA::CZIPFileHandler>();
    }
    ~CDataFolder()
    {
        SERI::IFileContainer::CFactory::getInstance().closeContainer("");
        m_zip.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    std::string data() const { return m_folder.data(); }
    // A file below the data folder.
    void write(const std::string& relative, const std::string& content) const
    {
        m_folder.write("AppData/" + relative, content);
    }
    // An archive of the members in the data folder (or below it), made by the zip tool.
    void zip(const std::string& relative, const Members& members) const
    {
        const std::string stagingName = "staging-" + std::to_string(++m_archives);
        const std::string staging = m_folder.root + "/" + stagingName;
        std::string names;
        for (const auto& [name, content] : members)
        {
            m_folder.write(stagingName + "/" + name, content);
            names += " '" + name + "'";
        }
        const std::string target = data() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        const std::string command =
            "cd '" + staging + "' && zip -q -X '" + target + "'" + names + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

private:
    WinCurrentFolderGuard m_guard;
    WinTestFolder m_folder;
    std::unique_ptr<PLA::CZIPFileHandler> m_zip;
    mutable int m_archives = 0;
};

// The lines of the script output messages it received: "<session> <text>".
class COutputLog : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(message.getText());
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> lines;
        lines.swap(m_lines);
        return lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A PNG of w x h pixels of one colour (8-bit RGB), written here from the format with zlib.
inline std::string png(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& body) {
        const std::string typed = type + body;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
        return be32(static_cast<uint32_t>(body.size())) + typed + be32(static_cast<uint32_t>(crc));
    };
    std::string raw;
    for (int y = 0; y < h; ++y)
    {
        raw += '\0';
        for (int x = 0; x < w; ++x)
            raw += std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    const std::string header = be32(static_cast<uint32_t>(w)) + be32(static_cast<uint32_t>(h)) +
                               std::string{8, 2, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
           chunk("IEND", "");
}

// A script of commands in the XML object format.
inline std::string script(const std::string& commands, int count)
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"" + std::to_string(count) + "\">" +
           commands + "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}
inline std::string traceCommand(const std::string& text)
{
    return "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>\"" + text +
           "\"</Text></Element>";
}
inline std::string waitCommand(int32_t ms)
{
    return "<Element TYPE=\"CCmdWait\"><TimeoutMs>" + std::to_string(ms) + "</TimeoutMs></Element>";
}

class CUtilFixture : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        (void)MSGI::CMyTimerFactory::getInstance();
        UICIParamTest::CParamFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        CMDI::registerCommandCreators();
        m_data = std::make_unique<CDataFolder>();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_data.reset();
        UICIParamTest::CParamFixture::TearDown();
    }

    CDataFolder& data() { return *m_data; }

private:
    std::unique_ptr<CDataFolder> m_data;
};

} // namespace UICUtilTest
