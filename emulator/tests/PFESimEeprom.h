// For tests of the EEPROM's users: the emulator's IIC device on an image file of the test's
// choice (relative paths from the current folder), registered as "IO_IicDevice" for the life of
// the object, with a point registry made for it when none is installed.
#pragma once

#include "emulator/PFE/CSimIIcDevice.h"
#include "io/IOP/CIOPointMGR.h"

#include <memory>
#include <string>

namespace PFETest
{

class CSimEeprom
{
public:
    explicit CSimEeprom(const std::string& path = PFE::CSimIIcDevice::kFileName)
    {
        if (IOPI::IIOPointMGR::getInstance() == nullptr)
        {
            IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
            m_ownsRegistry = true;
        }
        setPath(path);
    }

    // A device on another file from here on; an EEPROM device made later finds it.
    void setPath(const std::string& path)
    {
        IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
        (void)registry->unregisterIOPoint(PFE::CSimIIcDevice::kPointName);
        m_device = std::make_unique<PFE::CSimIIcDevice>(path);
        registry->registerIOPoint(PFE::CSimIIcDevice::kPointName, m_device.get());
    }
    ~CSimEeprom()
    {
        (void)IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(PFE::CSimIIcDevice::kPointName);
        if (m_ownsRegistry)
        {
            IOPI::IIOPointMGR::deleteInstance();
        }
    }
    CSimEeprom(const CSimEeprom&) = delete;
    CSimEeprom& operator=(const CSimEeprom&) = delete;

    PFE::CSimIIcDevice& device() { return *m_device; }

private:
    std::unique_ptr<PFE::CSimIIcDevice> m_device;
    bool m_ownsRegistry = false;
};

} // namespace PFETest
