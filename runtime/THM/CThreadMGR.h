// The thread manager: gives every thread owner its framework thread and keeps the registry of
// threads by operating-system id.
//
// Owners do not make threads: registerThreadOwner gives each a working thread of its own, made
// with the settings of its configuration item (from the thread configuration, or the owner's
// own priority and stack size with an event queue of 100), or the shared window thread when the
// owner wants it. A working thread left by all its owners is reused by the next owner. The
// registry (names, threads, priorities by thread id) is read from any thread by the message
// system to bind senders and receivers and to order delivery. Everything is guarded by one
// recursive mutex.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "runtime/THM/CConfigurationItem.h"
#include "runtime/THM/CWorkingThread.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace BTI
{
class ITypedWriter;
}

namespace THMI
{
class IThreadOwner;
class IWorkingThread;
} // namespace THMI

namespace THM
{

class CThreadMGR
{
public:
    // The name under which the file's configuration would be found.
    static constexpr const char* CONFIGURATION_FILE = "ThreadOwnerData.xml";

    // One instance: a second creation, or a get or delete without one, is a broken invariant.
    static void createInstance();
    static CThreadMGR* getInstance();
    static bool hasInstance();
    static void deleteInstance();

    // Gives the owner its thread before returning; a null owner is a broken invariant.
    void registerThreadOwner(THMI::IThreadOwner* owner);
    // The owner leaves its working thread; owners of the window thread are ignored.
    void unregisterThreadOwner(THMI::IThreadOwner* owner);
    // Names a framework thread made elsewhere and gives it its configured priority.
    void registerThread(OMThread* thread, const char* name);
    // Names the calling operating-system thread.
    void registerThreadName(const char* name);

    OMThread* findThread(uint32_t threadId);
    // The working thread's name, else the registered name, else "???".
    std::string& getThreadName(std::string& out, uint32_t threadId);
    // The operating-system priority configured for the thread; a thread without a configuration
    // item is a broken invariant.
    int getThreadPriority(uint32_t threadId);
    // The working threads whose operating-system priority, compared unsigned, is at most limit.
    void getWorkingThreads(std::list<THMI::IWorkingThread*>& out, uint32_t limit);
    // True with the text when the configuration was not found or owners are missing from it.
    bool reportMissingConfiguration(std::string& out);
    // The values of the file refused as out of bounds, one line each; true when there are any.
    bool reportRefusedConfiguration(std::string& out);
    // For a diagnostic reader: every working thread's id and name in thread-id order, then
    // every named thread's id and name, each as a uint32_t and a string.
    void writeThreadNames(BTI::ITypedWriter& writer);

private:
    CThreadMGR();
    ~CThreadMGR();

    // The owner's item; made from the owner's own answers when the configuration lacks it.
    CConfigurationItem& getConfiguration(THMI::IThreadOwner* owner);
    void nameThread(uint32_t threadId, const std::string& name);

    CMutex m_mutex;
    bool m_configLoaded = false;
    std::vector<std::string> m_refusedConfiguration;
    std::map<uint32_t, std::string> m_names;
    std::map<uint32_t, OMThread*> m_threads;
    std::map<std::string, std::unique_ptr<CConfigurationItem>> m_configuration;
    std::map<uint32_t, std::unique_ptr<CWorkingThread>> m_workers;
};

} // namespace THM
