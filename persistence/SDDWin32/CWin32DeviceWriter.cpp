/*
 * Fixes the target path in the constructor and writes one object to it per writeObject call. An
 * empty path marks a writer without a file, which writeObject refuses.
 */
#include "persistence/SDDWin32/CWin32DeviceWriter.h"

#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/Declare.h"

namespace SDDWin32
{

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

bool CWin32DeviceWriter::writeObject(SERI::ISerializable* object)
{
    if (object == nullptr || m_fileName.empty())
        return false;
    SERI::CTextFileOutput output(m_fileName, SERI::CTextFileOutput::eFromName);
    if (!output.isOk())
        return false;
    if (auto* complex = dynamic_cast<SERI::IComplexType*>(object))
        output.writeComplexType(*complex);
    else
        output.writeSerializable(*object);
    // The result must come from close, because the target is replaced only there; the isOk above
    // says only that output could begin.
    return output.close();
}

} // namespace SDDWin32
