// The common shape of the commands that hold commands: each is the caller of the child it
// starts (so its cmdSuccessful / cmdFailed run on the session's thread), passes initialize,
// prepare and stop on to every child it holds, in attribute order, and owns its children.
// notifySuccessful / notifyFailed inside a container end the container itself.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdCB.h"

#include <vector>

namespace CMDI
{

class ACmdContainer : public ICmd, public ICmdCB
{
public:
    OMThread* getThread() override;

    using ICmd::notifyFailed;
    using ICmd::notifySuccessful;

    // A child's end that was already on its way when the container was stopped changes nothing.
    void cmdFailed() final;
    void cmdSuccessful() final;

protected:
    // The children held now, in attribute order (none left out).
    virtual void getChildren(std::vector<ICmd*>& out) = 0;

    virtual void childFailed() = 0;
    virtual void childSucceeded() = 0;

    void onInitialize() override;
    void doPrepare() override;
    void doStop() override;
    // Starts a child with this container as its caller.
    void start(ICmd& child) { child.execute(this); }
};

} // namespace CMDI
