/*
 * Creates and destroys the single emulator manager and hands its work over to the emulator's
 * thread. Creation publishes the instance, registers it as a thread owner, builds the emulator,
 * posts the start-up event and blocks until the shared signal comes. Destruction posts the
 * shutdown event and blocks on the same signal before the emulator is freed.
 */
#include "emulator/PFE/CPlatformEmulatorMGR.h"

#include "emulator/PFE/CExpressionNamespace.h"
#include "emulator/PFE/CPlatformEmulator.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "platform/oxf/OMThread.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/EXMI/EXMIFileFault.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace PFE
{

namespace
{
std::atomic<CPlatformEmulatorMGR*> s_emulatorManager{nullptr};
std::string s_emulatorStartupError;
} // namespace

bool CPlatformEmulatorMGR::createInstance()
{
    TCSI_ASSERT_TEXT(s_emulatorManager.load() == nullptr, "second emulator manager");
    auto* manager = new CPlatformEmulatorMGR();
    // Stored before start(), because the failure path below ends in deleteInstance(), which takes
    // the manager from this pointer.
    s_emulatorManager.store(manager);
    if (manager->start())
    {
        return true;
    }
    // Copied out now: the emulator that owns the string dies in deleteInstance().
    s_emulatorStartupError = manager->getEmulator().getStartupError();
    // What the emulator missed often comes of a file refused or damaged before: it is named.
    if (const std::string file = EXMI::lastFileFault(); !file.empty())
        s_emulatorStartupError += " (the last file refused or damaged: " + file + ")";
    deleteInstance();
    return false;
}

CPlatformEmulatorMGR* CPlatformEmulatorMGR::getInstance()
{
    return s_emulatorManager.load();
}

void CPlatformEmulatorMGR::deleteInstance()
{
    // Cleared before the delete, so getInstance() already answers null while the destructor waits
    // for the shutdown.
    CPlatformEmulatorMGR* manager = s_emulatorManager.exchange(nullptr);
    TCSI_ASSERT_TEXT(manager != nullptr, "no emulator manager to delete");
    delete manager;
}

const std::string& CPlatformEmulatorMGR::getStartupError()
{
    return s_emulatorStartupError;
}

CPlatformEmulatorMGR::CPlatformEmulatorMGR() : m_startupSignal(std::make_unique<OMOSEventFlag>()) {}

bool CPlatformEmulatorMGR::start()
{
    THM::CThreadMGR::getInstance()->registerThreadOwner(this);
    m_emulator = std::make_unique<CPlatformEmulator>(getThread(), *m_startupSignal);
    TCSI_ASSERT_TEXT(m_emulator->startBehavior(), "the emulator did not start");
    // The reset must come before the send. The other way round, a quick set-up could signal first,
    // the reset would erase that, and the infinite wait would never end.
    m_startupSignal->reset();
    if (!m_emulator->send(new evPFEStartup()))
    {
        TCSI_FAIL("the emulator refused its start-up");
    }
    (void)m_startupSignal->wait(OMOSEventFlag::Infinite);
    return m_emulator->isSetUp();
}

void CPlatformEmulatorMGR::shutDown()
{
    m_startupSignal->reset();
    // A refused event will never be answered by a signal, so the wait is entered only after a
    // successful send.
    if (m_emulator->send(new evPFEShutdown()))
    {
        (void)m_startupSignal->wait(OMOSEventFlag::Infinite);
    }
}

CPlatformEmulatorMGR::~CPlatformEmulatorMGR()
{
    if (m_emulator != nullptr)
    {
        shutDown();
        // Let the step that signalled end before the emulator goes.
        OMThread* thread = m_emulator->getThread();
        if (thread != nullptr && thread->isRunning())
        {
            thread->waitIdle();
        }
        // Freed while the thread is still registered, since the emulator was built on it.
        m_emulator.reset();
    }
    if (THM::CThreadMGR::hasInstance())
    {
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(this);
    }
}

void CPlatformEmulatorMGR::initializeItems(SYMI::CStepTokenPtr token)
{
    if (CExpressionNamespace* nameSpace = m_emulator->getNamespace())
    {
        nameSpace->initializeItems(token);
    }
}

} // namespace PFE
