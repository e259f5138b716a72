#include "persistence/SDDWin32/CWin32FsNodeFactory.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/CNodeName.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "platform/win/WinFiles.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace SDDWin32
{

CWin32FsNodeFactory::CWin32FsNodeFactory(const std::string& folderPath,
                                         const SDDI::CNodePropertySetHandle& filter,
                                         bool designFiles)
    : m_designFiles(designFiles), m_folderPath(folderPath), m_filter(filter)
{
}

CWin32FsNodeFactory::~CWin32FsNodeFactory()
{
    releaseChildren();
}

PCC::CCatalogNode* CWin32FsNodeFactory::createEntryWithProperties(const std::string& name,
                                                                  const PARI::IParameterSet&)
{
    return createEntry(name);
}

PCC::CCatalogNode* CWin32FsNodeFactory::createEntry(const std::string& name)
{
    if (!FSAI::CNodeName::isSafe(name))
        return nullptr;
    CMutexGuard guard(getLock());
    m_loaded.emplace_back(new PCC::CCatalogEntry(name, m_folder));
    return m_loaded.back().get();
}

PCC::CCatalogNode* CWin32FsNodeFactory::createFolder(const std::string& name)
{
    if (!FSAI::CNodeName::isSafe(name) || !WinFiles::createFolder(childPath(name)))
        return nullptr;
    CMutexGuard guard(getLock());
    auto* factory = new CWin32FsNodeFactory(childPath(name), m_filter, m_designFiles);
    m_loaded.emplace_back(new PCC::CCatalogFolder(name, m_folder, factory));
    return m_loaded.back().get();
}

PCC::IChildNodeFactory::ChildList& CWin32FsNodeFactory::getChildren()
{
    CMutexGuard guard(getLock());
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(files != nullptr);
    RcHandle<FSAI::IFileEnumerator> listing;
    files->createFileEnumerator(listing, m_folderPath + "\\*");
    TCSI_ASSERT(!listing.isNull());

    releaseChildren();
    // Refused companions are reported once per listing: a card of hundreds of them would
    // otherwise make as many reports as files.
    std::string firstRefused;
    uint32_t refused = 0;
    while (listing->hasMore())
    {
        const FSAI::CFileInfo found = listing->getNext();
        const std::string& name = found.getName();
        // "." and ".." fail the check too, as does any name a card could use to reach
        // outside its folder.
        if (!FSAI::CNodeName::isSafe(name))
            continue;
        if ((found.getFlags() & FSAI::CFileInfo::eFlagFolder) != 0)
        {
            auto* factory = new CWin32FsNodeFactory(childPath(name), m_filter, m_designFiles);
            m_loaded.emplace_back(new PCC::CCatalogFolder(name, m_folder, factory));
        }
        else if (!m_designFiles)
        {
            m_loaded.emplace_back(new PCC::CCatalogEntry(name, m_folder));
        }
        else if (isDesignFileName(name))
        {
            m_loaded.emplace_back(new PCC::CCatalogEntry(name, m_folder));
            std::string refusal = addDesignColours(*m_loaded.back(), childPath(name));
            if (!refusal.empty() && refused++ == 0)
                firstRefused = std::move(refusal);
        }
    }
    if (refused > 0)
    {
        if (refused > 1)
            firstRefused += " ... and " + std::to_string(refused - 1) + " more";
        SERI::reportFormatError(-1, firstRefused.c_str());
    }

    for (PCC::CCatalogNodeHandle& node : m_loaded)
    {
        if (m_filter.isNull() || !node->isEntry() || node->matchesProperties(*m_filter))
            m_children.push_back(std::move(node));
    }
    // The handles left behind are the entries the filter refused; clearing releases them.
    m_loaded.clear();
    return m_children;
}

void CWin32FsNodeFactory::releaseChildren()
{
    CMutexGuard guard(getLock());
    // Swapped out first: a released folder may come back into this factory's lock.
    ChildList children;
    children.swap(m_children);
    children.clear();
    ChildList loaded;
    loaded.swap(m_loaded);
}

bool CWin32FsNodeFactory::deleteEntry(const std::string& name)
{
    return FSAI::CNodeName::isSafe(name) && WinFiles::deleteFile(childPath(name));
}

bool CWin32FsNodeFactory::deleteFolder(const std::string& name)
{
    return FSAI::CNodeName::isSafe(name) && WinFiles::removeFolder(childPath(name));
}

bool CWin32FsNodeFactory::isDesignFileName(const std::string& name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(".exp") != std::string::npos || lower.find(".dst") != std::string::npos;
}

std::string CWin32FsNodeFactory::companionName(const std::string& designFile)
{
    return designFile.substr(0, designFile.size() < 3 ? 0 : designFile.size() - 3) + "inf";
}

std::string CWin32FsNodeFactory::addDesignColours(PCC::CCatalogNode& entry,
                                                  const std::string& fileName) const
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    std::unique_ptr<FSAI::IReader> reader(files->createReader(true, companionName(fileName)));
    if (reader == nullptr || !reader->isOk())
        return {};
    reader->seek(0, 2);
    const int size = reader->tell();
    // The property holds at most 65535 bytes: a larger companion is not colour information
    // this machine can carry, so the design goes without it rather than with a cut copy.
    if (!reader->isOk() || size <= 0)
        return {};
    if (size > 0xFFFF)
        return "colour information " + companionName(fileName) + " of " + std::to_string(size) +
               " bytes refused, more than 65535: the design keeps its own colours";
    reader->seek(0, 0);
    auto* colours = new BTI::CByteArray(static_cast<uint16_t>(size));
    if (reader->read(colours->getData(), size) != size)
    {
        delete colours;
        return {};
    }
    entry.setProperty(PARI::CParameterPtr(
        new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(colours))));
    return {};
}

} // namespace SDDWin32
