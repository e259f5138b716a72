#include "persistence/SDDWin32/CWin32DeviceWriter.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinPath.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/Declare.h"

#include <atomic>

namespace SDDWin32
{

namespace
{
// Scratch names are unique within the process, so writers on several threads never share one.
std::atomic<uint32_t> g_win32WriterScratchCount{0};
} // namespace

CWin32DeviceWriter::CWin32DeviceWriter(const std::string& deviceFolder,
                                       const SDDI::CEntryHandle& entry)
{
    if (!entry.isNull())
        m_fileName = CWin32FsDevice::entryFileName(deviceFolder, *entry, entry->getName());
}

void CWin32DeviceWriter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
}

bool CWin32DeviceWriter::writeScratch(SERI::ISerializable& object, const std::string& scratch) const
{
    // The form is the target's, not the scratch name's.
    SERI::CTextFileOutput output(scratch, SERI::CTextFileOutput::modeFromName(m_fileName));
    if (!output.isOk())
        return false;
    if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object))
        output.writeComplexType(*complex);
    else
        output.writeSerializable(object);
    output.flush();
    return output.isOk();
}

bool CWin32DeviceWriter::writeObject(SERI::ISerializable* object)
{
    if (object == nullptr || m_fileName.empty())
        return false;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    const std::string folder = WinPath::folderPart(m_fileName);
    const std::string tag = std::to_string(++g_win32WriterScratchCount);
    const std::string scratch = folder + "~t52new" + tag + ".tmp";
    const std::string previous = folder + "~t52old" + tag + ".tmp";

    if (!writeScratch(*object, scratch))
    {
        files->deleteFile(scratch);
        return false;
    }
    // Moves never overwrite: the old file steps aside first and comes back if the new one
    // cannot take its place.
    const bool hadFile = WinFiles::exists(m_fileName);
    if (hadFile && !files->moveFile(m_fileName, previous))
    {
        files->deleteFile(scratch);
        return false;
    }
    if (!files->moveFile(scratch, m_fileName))
    {
        if (hadFile)
            files->moveFile(previous, m_fileName);
        files->deleteFile(scratch);
        return false;
    }
    if (hadFile)
        files->deleteFile(previous);
    return true;
}

} // namespace SDDWin32
