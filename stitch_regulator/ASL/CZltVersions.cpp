/*
 * Keeps the foot's identity and sends each stored value out as a parameter change. Every setter
 * stores first and publishes second, so a receiver that looks back at this record already finds
 * the new value. The two publish overloads differ only in the variant's type, text or real.
 */
#include "stitch_regulator/ASL/CZltVersions.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"

#include <cstring>

namespace ASL
{

void CZltVersions::publish(int id, const std::string& text)
{
    send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(text))));
}

void CZltVersions::publish(int id, float value)
{
    send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
}

void CZltVersions::setApplicationVersion(const std::string& text)
{
    m_applicationVersion = text;
    publish(APPLICATIONVERSION_ID, text);
}

void CZltVersions::setBootloaderVersion(const std::string& text)
{
    m_bootloaderVersion = text;
    publish(BOOTLOADERVERSION_ID, text);
}

void CZltVersions::setChassisNumber(const std::string& text)
{
    m_chassisNumber = text;
    publish(CHASSISNUMBER_ID, text);
}

void CZltVersions::setHardwareRevision(const std::string& text)
{
    m_hardwareRevision = text;
    publish(HARDWAREREVISION_ID, text);
}

void CZltVersions::setProductionDate(const std::string& text)
{
    m_productionDate = text;
    publish(PRODUCTIONDATE_ID, text);
}

void CZltVersions::setSerialNumber(const std::string& text)
{
    m_serialNumber = text;
    publish(SERIALNUMBER_ID, text);
}

void CZltVersions::setSensorResolutionX(float value)
{
    m_resolutionX = value;
    publish(SENSORRESOLUTION_X_ID, value);
}

void CZltVersions::setSensorResolutionY(float value)
{
    m_resolutionY = value;
    publish(SENSORRESOLUTION_Y_ID, value);
}

// Goes through the setters rather than clearing the fields, because the parameter cache would
// otherwise keep the old foot's values. Eight parameters go out even when all are empty already.
void CZltVersions::reset()
{
    setSerialNumber("");
    setChassisNumber("");
    setProductionDate("");
    setBootloaderVersion("");
    setApplicationVersion("");
    setSensorResolutionX(0.0F);
    setSensorResolutionY(0.0F);
    setHardwareRevision("");
}

// Copies the bytes because a cast would convert the number instead: 0x3F800000 becomes 1.0 here,
// but 1065353216.0 by a cast.
float CZltVersions::floatFromBits(uint32_t bits)
{
    float value = 0.0F;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace ASL
