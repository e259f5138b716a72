// The user-interface host manager of this host ("UUI", priority 29): it runs on the window
// thread and makes the host window appear at initialise (or at a fatal error of the boot before
// it, for the notice) and go at terminate.
#pragma once

#include "ui_framework/UUII/IUUIMGR.h"

namespace UUIWin32
{

class CUUIWin32MGR : public UUII::IUUIMGR
{
public:
    // The manager table's creator: makes the manager, gives it its thread, registers it.
    static void create();

    bool getThreadHint() const override { return true; }
    unsigned getPriority() const override { return 29; }
    void doCreateSubSystem() override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;
    OMThread* getWinThread() override;
    // Starts the window loop unless it was started already.
    bool openWindowForNotice() override;
};

} // namespace UUIWin32
