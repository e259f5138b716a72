// The process's one length-measurement updater, which hands measured lengths to the stitch
// production. The facade's constructor makes it unless it exists and its destructor deletes it.
// Until the length-measurement coupling exists it holds nothing.
//
// Made and deleted on the sewing controller thread.
#pragma once

class OMThread;

namespace SWC
{

class CSwcLMSUpdater
{
public:
    // Makes the updater on the thread unless one exists.
    static void createInstance(OMThread* thread);
    // The updater, or null.
    static CSwcLMSUpdater* getInstance();
    // Deletes the updater; nothing without one.
    static void deleteInstance();

private:
    explicit CSwcLMSUpdater(OMThread* thread) : m_thread(thread) {}

    OMThread* m_thread;
};

} // namespace SWC
