// The one record of what the stitch-regulator foot said about itself: its three firmware
// identities, three production texts and the two resolutions of its sensor. Every store
// publishes the value at once as a parameter (the texts as strings, the resolutions as reals),
// also when it did not change, so the rest of the machine reads the foot's identity from the
// parameter cache. Made by the controller and handed to the foot commands; used on the
// stitch-regulator subsystem's thread only.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"

#include <cstdint>
#include <string>

namespace ASL
{

class CZltVersions : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr int SERIALNUMBER_ID = 441;       // ZLT_SERIALNUMBER
    static constexpr int CHASSISNUMBER_ID = 442;      // ZLT_CHASSISNUMBER
    static constexpr int PRODUCTIONDATE_ID = 443;     // ZLT_PRODUCTIONDATE
    static constexpr int BOOTLOADERVERSION_ID = 444;  // ZLT_BOOTLOADERVERSION
    static constexpr int APPLICATIONVERSION_ID = 445; // ZLT_APPLICATIONVERSION
    static constexpr int SENSORRESOLUTION_X_ID = 446; // ZLT_SENSORRESOLUTION_X
    static constexpr int SENSORRESOLUTION_Y_ID = 447; // ZLT_SENSORRESOLUTION_Y
    static constexpr int HARDWAREREVISION_ID = 448;   // ZLT_HARDWAREREVISION

    // Empty texts and 0.0 resolutions; publishes nothing.
    CZltVersions() = default;

    void setApplicationVersion(const std::string& text);
    void setBootloaderVersion(const std::string& text);
    void setChassisNumber(const std::string& text);
    void setHardwareRevision(const std::string& text);
    void setProductionDate(const std::string& text);
    void setSerialNumber(const std::string& text);
    void setSensorResolutionX(float value);
    void setSensorResolutionY(float value);

    std::string getApplicationVersion() const { return m_applicationVersion; }
    std::string getBootloaderVersion() const { return m_bootloaderVersion; }
    std::string getChassisNumber() const { return m_chassisNumber; }
    std::string getHardwareRevision() const { return m_hardwareRevision; }
    std::string getProductionDate() const { return m_productionDate; }
    std::string getSerialNumber() const { return m_serialNumber; }
    float getSensorResolutionX() const { return m_resolutionX; }
    float getSensorResolutionY() const { return m_resolutionY; }

    // Every value back to empty or 0.0, each published: serial number, chassis number,
    // production date, bootloader version, application version, resolution X, resolution Y,
    // hardware revision.
    void reset();

    // The 32 bits of a resolution reply taken as the bit pattern of an IEEE-754 single.
    static float floatFromBits(uint32_t bits);

private:
    void publish(int id, const std::string& text);
    void publish(int id, float value);

    std::string m_applicationVersion;
    std::string m_bootloaderVersion;
    std::string m_chassisNumber;
    std::string m_hardwareRevision;
    std::string m_productionDate;
    float m_resolutionX = 0.0F;
    float m_resolutionY = 0.0F;
    std::string m_serialNumber;
};

} // namespace ASL
