// Reads the serialised object that one file of a host folder device holds. The form follows
// from the file name: XML when it holds "xml", text when it holds "txt", binary otherwise (so
// design files are binary object streams). Made on the "SDD" thread, used by one client thread.
#pragma once

#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/SDDIHandles.h"

#include <string>

namespace SDDWin32
{

class CWin32DeviceReader : public SDDI::CDeviceCatalogReader
{
public:
    // The file is the entry's within the device folder; with an empty entry, or one whose
    // name or folders are not safe path components, the reader has no file and reads nothing.
    CWin32DeviceReader(const std::string& deviceFolder, const SDDI::CEntryHandle& entry);

    const char* getName() const override { return "Win32DeviceReader"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    // False when the file is missing, cannot be read or does not hold such an object.
    bool readObject(SERI::ISerializable* object) override;

    const std::string& getFileName() const { return m_fileName; }

private:
    std::string m_fileName;
};

} // namespace SDDWin32
