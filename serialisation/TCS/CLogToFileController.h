// The log-to-file output: keeps the text lines that log-to-file writers send, per file name in
// arrival order, until CMsgTCSWriteLogToFile asks for a file; then it creates the file (from
// empty) under the message's prefix followed by the name and writes that name's lines, each
// ended by CR LF. CMsgTCSEnableLogToFile switches the flag that producers ask before they
// format anything; the flag gates neither queueing nor writing.
//
// At most 2000 lines wait; beyond that the oldest are dropped. A file that cannot be created
// keeps its lines waiting. File names come from scripts and messages, so a path that would
// leave the data folder (an absolute path, a drive, a ".." component) is refused and reported
// like a file that cannot be created.
//
// A statechart with one state, running, on the trace controller's thread; it is made on that
// thread (its message receivers bind to the thread that makes them). isEnabled may be asked
// from any thread.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "serialisation/TCS/CMsgTCSEnableLogToFile.h"
#include "serialisation/TCS/CMsgTCSWriteLogToFile.h"

#include <atomic>
#include <cstddef>
#include <list>
#include <string>
#include <utility>

class OMThread;

namespace TCS
{

class CLogToFileController : public OMReactive
{
public:
    static constexpr std::size_t kMaxPending = 2000;

    // Made on thread itself (a broken invariant otherwise).
    explicit CLogToFileController(OMThread* thread);
    ~CLogToFileController() override;

    bool isEnabled() const { return m_enabled.load(std::memory_order_relaxed); }

    // Writes the pending lines of name (of every name when it is empty) into prefix + name.
    void writeToFile(const std::string& prefix, const std::string& name);

    std::size_t getPendingCount() const { return m_pendingCount; }

private:
    class CWriteReceiver : public CMsgTCSWriteLogToFile::CMsgTCSWriteLogToFileReceiver
    {
    public:
        explicit CWriteReceiver(CLogToFileController& owner) : m_owner(owner) {}
        void receive(const CMsgTCSWriteLogToFile& message) override;

    private:
        CLogToFileController& m_owner;
    };

    class CEnableReceiver : public CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileReceiver
    {
    public:
        explicit CEnableReceiver(CLogToFileController& owner) : m_owner(owner) {}
        void receive(const CMsgTCSEnableLogToFile& message) override;

    private:
        CLogToFileController& m_owner;
    };

    void addPending(std::string fileName, std::string text);
    void writeOneFile(const std::string& prefix, const std::string& name);

    CWriteReceiver m_writeReceiver;
    CEnableReceiver m_enableReceiver;
    std::atomic<bool> m_enabled{false};
    std::list<std::pair<std::string, std::string>> m_pending;
    std::size_t m_pendingCount = 0;
};

} // namespace TCS
