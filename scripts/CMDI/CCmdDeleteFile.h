// Removes a file a script put on a memory card, for instance the test file a card test wrote
// and read back, so that the test leaves nothing on the customer's card. Scripts come from
// outside the machine, so only a file on a card ("PC_CARD", "EBY_PC_CARD") inside the machine's
// folders is removed: any other path, a link leading out of them, a folder or the machine's trust
// list is refused. A file that is not there is nothing to remove and succeeds. Runs on the
// session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace CMDI
{

class CCmdDeleteFile : public ICmd
{
    CMDI_COMMAND(CCmdDeleteFile)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_fileName;
};

} // namespace CMDI
