// Copies a file, for instance a log or a test result to a drive. Scripts come from outside the
// machine, so both paths must stay inside the machine's data folder or a folder behind one of
// its drive letters: a path with a ".." component, a drive the machine has not or any path that
// leads elsewhere is refused. The machine's trust list is never a destination. Runs on the
// session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdCopyFile : public ICmd
{
    CMDI_COMMAND(CCmdCopyFile)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    // Whether a machine path names a file inside the data folder (the folder relative names are
    // taken from, or the one beside the program) or inside a drive's folder.
    static bool isInsideMachineFolders(const std::string& path);

protected:
    void doExecute() override;

private:
    std::string m_sourcePath;
    std::string m_destinationPath;
};

} // namespace CMDI
