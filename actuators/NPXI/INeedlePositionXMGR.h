// The interface under which the needle position's manager ("NPX") registers with the system
// manager. Others reach the needle position only through the NPXI messages; the handler asks
// the interface for the manager's thread.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace NPXI
{

class INeedlePositionXMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~INeedlePositionXMGR() override;
    const char* getName() const override { return "NPX"; }

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager, one of another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static INeedlePositionXMGR* getInstance();
};

} // namespace NPXI
