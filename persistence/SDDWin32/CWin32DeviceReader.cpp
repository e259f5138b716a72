/*
 * Works out an entry's file path once, in the constructor, and parses that file anew on each
 * readObject. An empty path marks a reader without a file, which readObject refuses.
 */
#include "persistence/SDDWin32/CWin32DeviceReader.h"

#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/Declare.h"

namespace SDDWin32
{

CWin32DeviceReader::CWin32DeviceReader(const std::string& deviceFolder,
                                       const SDDI::CEntryHandle& entry)
{
    if (!entry.isNull())
        m_fileName = CWin32FsDevice::entryFileName(deviceFolder, *entry, entry->getName());
}

void CWin32DeviceReader::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
}

bool CWin32DeviceReader::readObject(SERI::ISerializable* object)
{
    if (object == nullptr || m_fileName.empty())
        return false;
    SERI::CTextFileInput input(m_fileName, 0);
    if (!input.isOk())
        return false;
    // Complex types have a read call of their own, so the object's dynamic type decides.
    if (auto* complex = dynamic_cast<SERI::IComplexType*>(object))
        input.readComplexType(*complex);
    else
        input.readSerializable(*object);
    // Asked again because a file that opened can still fail while it is read.
    return input.isOk();
}

} // namespace SDDWin32
