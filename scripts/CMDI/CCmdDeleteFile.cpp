#include "scripts/CMDI/CCmdDeleteFile.h"

#include "persistence/FSAI/CMemoryCard.h"
#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinPath.h"
#include "scripts/CMDI/CCmdCopyFile.h"
#include "serialisation/SERI/Declare.h"

#include <filesystem>
#include <system_error>

namespace CMDI
{

void CCmdDeleteFile::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
}

void CCmdDeleteFile::doExecute()
{
    std::string why;
    if (!FSAI::CMemoryCard::isOnCard(m_fileName) ||
        !CCmdCopyFile::isInsideMachineFolders(m_fileName))
        why = "only a file on a memory card may be removed";
    else if (FSAI::CTrustList::isTrustList(m_fileName))
        why = std::string(FSAI::CTrustList::FILE_NAME) + " is the machine's own";
    else
    {
        // A link that stays inside the machine's folders is removed as a link: its target
        // stays.
        std::error_code error;
        const std::filesystem::file_status status =
            std::filesystem::symlink_status(WinPath::toHost(m_fileName), error);
        if (status.type() == std::filesystem::file_type::not_found)
        {
            notifySuccessful();
            return;
        }
        // Through the file access, whose protections every deletion of the machine's passes.
        FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
        if (status.type() == std::filesystem::file_type::directory)
            why = "it is a folder";
        else if (files == nullptr)
            why = "no file access";
        else if (files->deleteFile(m_fileName))
        {
            notifySuccessful();
            return;
        }
        else
            why = WinFiles::lastError().empty() ? "the file cannot be removed"
                                                : WinFiles::lastError();
    }
    trace("Cannot remove " + m_fileName + ": " + why, TCSI::eError);
    notifyFailed();
}

} // namespace CMDI
