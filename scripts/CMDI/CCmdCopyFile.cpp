#include "scripts/CMDI/CCmdCopyFile.h"

#include "persistence/FSAI/CTrustList.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinPath.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/SERIUtilities.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace CMDI
{

void CCmdCopyFile::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "SourcePath", m_sourcePath);
    SERI::declare(context, "DestinationPath", m_destinationPath);
}

bool CCmdCopyFile::isInsideMachineFolders(const std::string& path)
{
    if (path.empty() || WinPath::climbsUp(path))
        return false;
    const std::string host = WinPath::toHost(path);
    if (host.empty())
        return false;
    // Symbolic links are followed on both sides, so that neither a linked root nor a link
    // inside a root decides on its own.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(host, error);
    if (error)
        return false;

    std::vector<std::string> roots = {WinFolders::getCurrentFolder(), WinFolders::getDataFolder()};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        roots.push_back(WinFolders::getDriveFolder(letter));
    for (const std::string& root : roots)
    {
        if (root.empty())
            continue;
        const std::filesystem::path folder = std::filesystem::weakly_canonical(root, error);
        if (error)
            continue;
        const std::filesystem::path inside = target.lexically_relative(folder);
        if (!inside.empty() && *inside.begin() != ".." && inside != ".")
            return true;
    }
    return false;
}

void CCmdCopyFile::doExecute()
{
    // One line says what failed and why.
    std::string why;
    const bool sourceInside = isInsideMachineFolders(m_sourcePath);
    if (!sourceInside || !isInsideMachineFolders(m_destinationPath))
        why = "Refused path " + (sourceInside ? m_destinationPath : m_sourcePath) +
              ": only the data folder and the machine's drives may be copied from and to";
    else if (FSAI::CTrustList::isTrustList(m_destinationPath))
        why = "Refused path " + m_destinationPath + ": " + FSAI::CTrustList::FILE_NAME +
              " is the machine's own and no script changes it";
    else
    {
        WinFiles::setLastError("");
        if (SERI::copyFile(m_sourcePath, m_destinationPath))
        {
            notifySuccessful();
            return;
        }
        why = WinFiles::lastError();
        if (why.empty())
            why = "the copy did not complete";
    }
    trace("Failed to copy from " + m_sourcePath + " to " + m_destinationPath + ": " + why,
          TCSI::eError);
    notifyFailed();
}

} // namespace CMDI
