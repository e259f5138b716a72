// The interface under which the thread tension's manager ("TTA") registers with the system
// manager. Others reach the thread tension only through the TTAI messages and the change
// requests of TAV_THREAD_TENSION; the handler asks the interface for the manager's thread.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace TTAI
{

class IThreadTensionAdjustmentMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IThreadTensionAdjustmentMGR() override;
    const char* getName() const override { return "TTA"; }

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager, one of another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IThreadTensionAdjustmentMGR* getInstance();
};

} // namespace TTAI
