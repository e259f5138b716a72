// A sequence of commands, the root of every script: runs its commands one after the other and
// fails at the first that fails. It keeps no alias bindings of its own, so each child binds
// its variables when its own turn comes.
#pragma once

#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>
#include <vector>

namespace CMDI
{

class CCmdComposite : public ACmdContainer
{
    CMDI_COMMAND(CCmdComposite)

public:
    // Reading into a composite that already holds commands is a broken invariant.
    void read(SERI::IInputStreamer& streamer) override;
    void serializeAttributes(SERI::ISerContext& context) override;
    void childFailed() override;
    void childSucceeded() override;

    const std::vector<std::unique_ptr<ICmd>>& getCommands() const { return m_commands; }
    void addCommand(std::unique_ptr<ICmd> command) { m_commands.push_back(std::move(command)); }

protected:
    void doExecute() override;
    void getChildren(std::vector<ICmd*>& out) override;

private:
    std::vector<std::unique_ptr<ICmd>> m_commands;
    ICmd* m_current = nullptr;
};

} // namespace CMDI
