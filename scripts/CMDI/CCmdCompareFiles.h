// Compares two files byte for byte, for instance a file written to a card with the one it was
// copied from, read back from the card. Scripts come from outside the machine, so both paths
// must stay inside the machine's folders, as for CCmdCopyFile. Succeeds when both files read
// whole and are equal; otherwise it traces one line naming the files and the first difference
// or what could not be read, and fails. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace CMDI
{

class CCmdCompareFiles : public ICmd
{
    CMDI_COMMAND(CCmdCompareFiles)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    // Empty when the files are equal, else why they are not.
    std::string difference() const;

    std::string m_firstPath;
    std::string m_secondPath;
};

} // namespace CMDI
