// Helpers of the exception tests: a trace controller that counts drains, a handler that
// records what reaches it and on which thread, an exception class that counts its living
// objects, and a fixture with the framework on the virtual clock, the thread manager and an
// exception manager that has gone through its first boot phases.
#pragma once

#include "runtime/tests/MSGITestSupport.h"

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "runtime/SYMI/ISubSystemMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/EXM/CExmMGR.h"
#include "serialisation/EXM/CRegistrationServer.h"
#include "serialisation/EXMI/CExceptionHandler.h"
#include "serialisation/EXMI/CTAV_Info.h"
#include "serialisation/EXMI/CTAV_MainDriveBlocked.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/ITraceController.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace EXMTest
{

class CDrainCounter : public TCSI::ITraceController
{
public:
    void drain() override { ++drains; }
    void logSnapshot(std::vector<TCS::CLogEntry*>&) override {}
    void getLogToFileWriter(RcPtr<BTI::ITypedWriter>&, const char*) override {}
    void getLogWriter(RcPtr<BTI::ITypedWriter>&) override {}
    void getTraceWriter(RcPtr<BTI::ITypedWriter>&) override {}
    bool isLogToFileEnabled() override { return false; }
    bool isTraceActive() override { return false; }
    void assertionFailed(uint32_t, const char*, int) override {}
    void waitForDisconnect() override {}

    std::atomic<int> drains{0};
};

// What reached a handler: "<operation> <id> <text>", and whether it ran on the handler's thread.
class CRecordingHandler : public EXMI::CExceptionHandler
{
public:
    explicit CRecordingHandler(OMThread* thread) : CExceptionHandler(thread), m_thread(thread) {}
    ~CRecordingHandler() override { setRegistered(false); }

    void handleException(EXMI::IException& exception) override { record("generic", exception); }
    void handleTAV_Info(EXMI::CTAV_Info& exception) override { record("info", exception); }
    void handleTAV_MainDriveBlocked(EXMI::CTAV_MainDriveBlocked& exception) override
    {
        record("blocked", exception);
    }

    std::vector<std::string> entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    std::atomic<int> wrongThread{0};

private:
    void record(const char* operation, EXMI::IException& exception)
    {
        if (OMThread::getCurrentThread() != m_thread)
            ++wrongThread;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(std::string(operation) + " " + std::to_string(exception.getId()) + " " +
                            exception.getText());
    }

    OMThread* m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// An exception that counts its living objects.
class CCountedException : public EXMI::IException
{
public:
    CCountedException(int id, int severity, const char* text = "counted")
        : IException(id, text, severity)
    {
        ++living;
    }
    ~CCountedException() override { --living; }
    void dispatch(EXMI::IExceptionHandler& handler) override { handler.handleException(*this); }

    static inline std::atomic<int> living{0};
};

// The framework on the virtual clock with messaging started, the thread manager, and an
// exception manager whose registration server is created and started (as after its create,
// resolve and initialise phases), with a drain counter as trace controller.
class CExmFixture : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        THM::CThreadMGR::createInstance();
        TCSI::ITraceController::setInstance(&m_traceController);
        EXM::CExmMGR::resetForTest();
        m_manager = new EXM::CExmMGR();
        SYMI::registerThreadOwner(m_manager);
        EXMI::IExmMGR::setInstance(m_manager);
        m_manager->doCreateSubSystem();
        m_manager->doResolveRelations();
        m_manager->doInitialize(SYMI::CStepTokenPtr());
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        TCSI::ITraceController::setInstance(nullptr);
        m_manager->doTerminate();
        OXF::waitAllIdle();
        delete m_manager;
        THM::CThreadMGR::deleteInstance();
        MSGITest::CMessagingFixture::TearDown();
    }

    EXM::CExmMGR& manager() { return *m_manager; }

    CDrainCounter m_traceController;
    EXM::CExmMGR* m_manager = nullptr;
};

} // namespace EXMTest
