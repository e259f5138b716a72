#include "persistence/FSAI/CMemoryCard.h"

#include "platform/win/WinPath.h"

namespace FSAI
{

std::string CMemoryCard::importName(const std::string& baseName)
{
    return IMPORT_FOLDER + baseName;
}

std::string CMemoryCard::cardOf(const std::string& path)
{
    const std::string host = WinPath::toHost(path);
    if (host.empty())
        return std::string();
    for (const char* card : FOLDERS)
    {
        // Both through the same case-blind look-up, so that any spelling of the card matches.
        const std::string root = WinPath::toHost(card);
        if (!root.empty() && host.size() > root.size() + 1 &&
            host.compare(0, root.size(), root) == 0 && host[root.size()] == '/')
            return card;
    }
    return std::string();
}

} // namespace FSAI
