// A container kind for tests, registered under "FAK" and under the dot-less name "archive":
// its members live in memory, and a file name holding "broken" does not open. With it, the
// recorders of the stream error reporters and a file reader over memory.
#pragma once

#include "persistence/FSAI/IReader.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/IFileContainer.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace SERIFilesTest
{

// The stream error reporters can be installed once per process: these record every report.
struct Reports
{
    std::vector<std::string> format;
    std::vector<std::string> readWrite;
    void clear()
    {
        format.clear();
        readWrite.clear();
    }
};

inline Reports& reports()
{
    static Reports recorded;
    static std::once_flag installed;
    std::call_once(installed, [] {
        SERI::setFormatErrorReporter(
            [](int, const char* name) { recorded.format.push_back(name ? name : ""); });
        SERI::setReadWriteErrorReporter(
            [](int, const char* name) { recorded.readWrite.push_back(name ? name : ""); });
    });
    return recorded;
}

// A member of a container held in memory.
class CMemoryReader : public FSAI::IReader
{
public:
    explicit CMemoryReader(std::string content) : m_content(std::move(content)) {}
    int tell() override { return static_cast<int>(m_position); }
    bool isOk() override { return m_ok; }
    int read(void* buffer, int length) override
    {
        size_t count = std::min(static_cast<size_t>(length), m_content.size() - m_position);
        std::memcpy(buffer, m_content.data() + m_position, count);
        m_position += count;
        if (static_cast<int>(count) < length)
            m_ok = false;
        return static_cast<int>(count);
    }
    void seek(int offset, int whence) override
    {
        m_position = static_cast<size_t>((whence == 0   ? 0
                                          : whence == 1 ? static_cast<int>(m_position)
                                                        : static_cast<int>(m_content.size())) +
                                         offset);
    }

private:
    std::string m_content;
    size_t m_position = 0;
    bool m_ok = true;
};

// A container kind registered under "FAK" (and one under a name without dot): its members live
// in memory, and a file name holding "broken" does not open.
struct FakeContainerLog
{
    std::vector<std::string> closed;
    std::vector<std::string> opened;
};

inline FakeContainerLog& fakeLog()
{
    static FakeContainerLog log;
    return log;
}

class CFakeContainer : public SERI::IFileContainer
{
public:
    explicit CFakeContainer(std::string name) : m_name(std::move(name)) {}
    void close() override {}
    int findMember(const char* name) override { return members().count(name) ? 1 : 0; }
    void createFileEnumerator(RcHandle<FSAI::IFileEnumerator>& out, const std::string&) override
    {
        out.reset();
    }
    void openReader(RcPtr<FSAI::IReader>& out, const char* member) override
    {
        fakeLog().opened.push_back(m_name + "|" + member);
        auto found = members().find(member);
        out = found == members().end() ? nullptr : new CMemoryReader(found->second);
    }
    bool open() override { return m_name.find("broken") == std::string::npos; }

    static const std::map<std::string, std::string>& members()
    {
        static const std::map<std::string, std::string> content = {{"m1", "hello"},
                                                                   {"subm", "joined"}};
        return content;
    }

private:
    std::string m_name;
};

inline void registerFakeContainers()
{
    // Containers are shared through counted pointers, which count through the OS services.
    OSSWin32::COSServiceMGR::installDefault();
    static std::once_flag registered;
    std::call_once(registered, [] {
        auto create = [](RcPtr<SERI::IFileContainer>& out, const char* name) {
            out = new CFakeContainer(name);
        };
        SERI::IFileContainer::CFactory::getInstance().registerType(
            "FAK", create,
            [](const char* name) { fakeLog().closed.push_back(std::string("fak:") + name); });
        SERI::IFileContainer::CFactory::getInstance().registerType(
            "archive", create,
            [](const char* name) { fakeLog().closed.push_back(std::string("archive:") + name); });
    });
    fakeLog() = FakeContainerLog();
}

} // namespace SERIFilesTest
