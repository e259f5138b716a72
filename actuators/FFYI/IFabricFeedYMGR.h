// The interface under which the fabric feed's manager ("FFY") registers with the system
// manager. Others reach the fabric feed only through the FFYI messages; the handler asks the
// interface for the manager's thread.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace FFYI
{

class IFabricFeedYMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IFabricFeedYMGR() override;
    const char* getName() const override { return "FFY"; }

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager, one of another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IFabricFeedYMGR* getInstance();
};

} // namespace FFYI
