// A trace controller for page tests that show the machine's log: the log is replaced by a fixed
// one while the controller is installed, and every other call goes on to the machine's own.
#pragma once

#include "serialisation/TCS/CLogEntry.h"
#include "serialisation/TCSI/ITraceController.h"

#include <cstdint>
#include <vector>

namespace t52process
{

class CFixedLogController : public TCSI::ITraceController
{
public:
    explicit CFixedLogController(TCSI::ITraceController* machine) : m_machine(machine) {}
    void drain() override { m_machine->drain(); }
    void logSnapshot(std::vector<TCS::CLogEntry*>& entries) override
    {
        for (const TCS::CLogEntry& entry : log)
            entries.push_back(new TCS::CLogEntry(entry));
    }
    void getLogToFileWriter(RcPtr<BTI::ITypedWriter>& out, const char* fileName) override
    {
        m_machine->getLogToFileWriter(out, fileName);
    }
    void getLogWriter(RcPtr<BTI::ITypedWriter>& out) override { m_machine->getLogWriter(out); }
    void getTraceWriter(RcPtr<BTI::ITypedWriter>& out) override { m_machine->getTraceWriter(out); }
    bool isLogToFileEnabled() override { return m_machine->isLogToFileEnabled(); }
    bool isTraceActive() override { return m_machine->isTraceActive(); }
    void assertionFailed(uint32_t threadId, const char* file, int line) override
    {
        m_machine->assertionFailed(threadId, file, line);
    }
    void waitForDisconnect() override { m_machine->waitForDisconnect(); }

    // The entries the log shows while the controller is installed.
    std::vector<TCS::CLogEntry> log;

private:
    TCSI::ITraceController* m_machine;
};

} // namespace t52process
