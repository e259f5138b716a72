// Writes a serialised object into one file of a host folder device, in the form its name calls
// for (as CWin32DeviceReader reads it). The object goes into a scratch file beside the target
// first; only when all of it was written does the scratch file take the target's place, so a
// failed save leaves the old file as it was. Made on the "SDD" thread, used by one client
// thread.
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
    bool writeScratch(SERI::ISerializable& object, const std::string& scratch) const;

    std::string m_fileName;
};

} // namespace SDDWin32
