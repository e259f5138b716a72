// The stored settings of the stitch-regulator foot subsystem ("ASL_CAslConfigurations", object
// id 1): retry limits of the serial link, the stitch-length range the foot allows, the texts of
// the controller's message boxes and, as nested objects read in place, the configurations of the
// sensor data, the sewing run and the sensor test. The controller makes it, hands it those parts
// and reads it once, in the read-configuration phase; checkConfiguration then refuses what the
// parts cannot work with and hands the stitch-length range to the sensor data. Declaring the
// attributes also hands the resolution retry maximum to both resolution commands, on reading and
// writing alike. Used on the stitch-regulator subsystem's thread.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace ASL
{

class CGetResolutionX;
class CGetResolutionY;
class CGetSensorData;
class CSewWithZlt;
class CTestZltSensor;

class CAslConfigurations : public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "ASL_CAslConfigurations";

    CAslConfigurations() = default;

    void setResolutionX(CGetResolutionX* command) { m_resolutionX = command; }
    void setResolutionY(CGetResolutionY* command) { m_resolutionY = command; }
    void setSensorData(CGetSensorData* part) { m_sensorData = part; }
    void setSewWithZlt(CSewWithZlt* part) { m_sewWithZlt = part; }
    void setSensorTest(CTestZltSensor* part) { m_sensorTest = part; }

    // Micrometres.
    uint32_t getStitchLengthMin() const { return m_stitchLengthMin; }
    uint32_t getStitchLengthMax() const { return m_stitchLengthMax; }
    uint16_t getOnStreamErrorRetryCounterMax() const { return m_streamErrorRetryMax; }
    uint16_t getResolutionRetryMax() const { return m_resolutionRetryMax; }
    float getFootStitchWith() const { return m_footStitchWidth; }
    std::string getMsgCheckZltFoot() const { return m_msgCheckZltFoot; }
    std::string getMsgRemoveFoot() const { return m_msgRemoveFoot; }
    std::string getMsgZltFootUpdateFailed() const { return m_msgZltFootUpdateFailed; }

    const char* getName() const override { return CLASS_NAME; }
    // The three nested parts must be set first.
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Checks what was just read, the nested parts included (read: whether the read itself
    // succeeded); false with the reason (attribute, value and limit) in error. On success the
    // sensor data gets the stitch-length range.
    bool checkConfiguration(bool read, std::string& error);

private:
    uint32_t m_stitchLengthMax = 0;
    uint32_t m_stitchLengthMin = 0;
    float m_footStitchWidth = 0.0F;
    uint16_t m_resolutionRetryMax = 0;
    uint16_t m_streamErrorRetryMax = 2;
    std::string m_msgZltFootUpdateFailed;
    std::string m_msgCheckZltFoot;
    std::string m_msgRemoveFoot;
    uint16_t m_objectId = 1;
    CGetResolutionX* m_resolutionX = nullptr;
    CGetResolutionY* m_resolutionY = nullptr;
    CGetSensorData* m_sensorData = nullptr;
    CSewWithZlt* m_sewWithZlt = nullptr;
    CTestZltSensor* m_sensorTest = nullptr;
};

} // namespace ASL
