// The "zip" kind of the file-container factory: the handler keeps one container per archive
// name (compared exactly, letter case included), made on first use and kept until the handler
// goes, and hands each opener a proxy over it, so that releasing the proxy leaves the container
// (and its member table) in place. The persistence manager makes the one handler at start-up
// and deletes it at the end; the factory's callbacks reach it through a process-wide pointer
// and find nothing once it is gone. Proxies must be released before the handler goes; member
// readers may outlive it. Any thread: the handler's mutex guards its table of containers, and
// each container serialises its own operations, so a reader open on one archive never holds up
// work on another.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "persistence/PLA/CZIPFileContainer.h"
#include "serialisation/SERI/IFileContainer.h"

#include <map>
#include <memory>
#include <string>

namespace PLA
{

class CZIPFileHandler
{
public:
    // What the container factory hands out: the container operations, forwarded.
    class CZIPFileContainerProxy : public SERI::IFileContainer
    {
    public:
        explicit CZIPFileContainerProxy(CZIPFileContainer& container) : m_container(container) {}

        void close() override { m_container.close(); }
        int findMember(const char* name) override { return m_container.findMember(name); }
        void createFileEnumerator(RcHandle<FSAI::IFileEnumerator>& out,
                                  const std::string& pattern) override
        {
            m_container.createFileEnumerator(out, pattern);
        }
        void openReader(RcPtr<FSAI::IReader>& out, const char* member) override
        {
            m_container.openReader(out, member);
        }
        bool open() override { return m_container.open(); }

    private:
        CZIPFileContainer& m_container;
    };

    // Registers "zip" with the container factory (once per process). A second live handler is a
    // broken invariant.
    CZIPFileHandler();
    ~CZIPFileHandler();
    CZIPFileHandler(const CZIPFileHandler&) = delete;
    CZIPFileHandler& operator=(const CZIPFileHandler&) = delete;

    // A proxy over the container of that archive name, made unopened when it is new.
    void open(RcPtr<SERI::IFileContainer>& out, const std::string& archiveName);
    // Closes the container of that name, or every container for an empty name.
    void close(const std::string& archiveName);

    // The live handler, or null.
    static CZIPFileHandler* getInstance();

private:
    static void openCallback(RcPtr<SERI::IFileContainer>& out, const char* archiveName);
    static void closeCallback(const char* archiveName);
    static CMutex& instanceMutex();

    CMutex m_mutex;
    std::map<std::string, std::unique_ptr<CZIPFileContainer>> m_containers;
};

} // namespace PLA
