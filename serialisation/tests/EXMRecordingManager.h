// A stand-in exception manager for tests of components that throw machine errors: it registers
// itself while it lives and notes every exception thrown, from any thread.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExmMGR.h"

#include <mutex>
#include <string>
#include <vector>

namespace EXMTest
{

class CRecordingExm : public EXMI::IExmMGR
{
public:
    CRecordingExm() { EXMI::IExmMGR::setInstance(this); }
    unsigned getPriority() const override { return 0; }
    bool hasFatalError() override { return false; }
    void registerHandler(EXMI::IExceptionHandler*) override {}
    void setAbortHandler(EXMI::IAbortHandler*) override {}
    void unregisterHandler(EXMI::IExceptionHandler*) override {}
    void clearAbortHandler() override {}
    void throwException(EXMI::IException* exception) override
    {
        exception->addRef();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_thrown.push_back(
                {exception->getId(), exception->getSeverity(), exception->getText()});
        }
        exception->release();
    }

    // "severity text" per exception, in throwing order.
    std::vector<std::string> thrown() { return lines(false); }
    // "id/severity text" per exception, in throwing order.
    std::vector<std::string> thrownWithIds() { return lines(true); }

protected:
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

private:
    struct SThrown
    {
        int id;
        int severity;
        std::string text;
    };

    std::vector<std::string> lines(bool withIds)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const SThrown& t : m_thrown)
            out.push_back((withIds ? std::to_string(t.id) + "/" : std::string()) +
                          std::to_string(t.severity) + " " + t.text);
        return out;
    }

    std::mutex m_mutex;
    std::vector<SThrown> m_thrown;
};

} // namespace EXMTest
