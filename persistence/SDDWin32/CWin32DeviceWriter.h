// Writes a serialised object into one file of a host folder device, in the form its name calls
// for (as CWin32DeviceReader reads it). The file is replaced whole (CTextFileOutput::close):
// only when all of the object is written and on the medium does it take the target's place, so
// a failed save or a kill leaves the old file as it was. Made on the "SDD" thread, used by one
// client thread.
#pragma once

#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/SDDIHandles.h"

#include <string>

namespace SDDWin32
{

class CWin32DeviceWriter : public SDDI::CDeviceCatalogWriter
{
public:
    // As CWin32DeviceReader: no file for an empty entry or an unsafe name.
    CWin32DeviceWriter(const std::string& deviceFolder, const SDDI::CEntryHandle& entry);

    const char* getName() const override { return "Win32DeviceWriter"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    // True when the file now holds the object.
    bool writeObject(SERI::ISerializable* object) override;

    const std::string& getFileName() const { return m_fileName; }

private:
    std::string m_fileName;
};

} // namespace SDDWin32
