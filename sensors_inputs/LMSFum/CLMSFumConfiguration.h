// The length measurement's configuration ("LMSFum_CLMSFumConfiguration", object id 1) and the
// stored result of its sensitivity calibration, the public parameter set "SRC_CALIBRATION_LMS"
// (SRC_CALIBRATION_LMS_DONE and the calibrated sensitivities of channels A and B). The
// configuration is read and checked once: a resolution of 0 (a counter step of no length,
// later a divisor) or a set without the two sensitivities fails the read-configuration step,
// naming the attribute or parameter. A new calibration goes to the set as change requests,
// which its handler applies and stores.
//
// Everything runs on the length measurement manager's thread; the set is made there.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace LMSFum
{

class CLMSFumConfiguration : public SERI::IComplexType
{
public:
    static constexpr const char* className = "LMSFum_CLMSFumConfiguration";
    static constexpr const char* PARAMETER_SET_NAME = "SRC_CALIBRATION_LMS";

    // Makes the calibration set (not loaded yet) on the calling thread.
    CLMSFumConfiguration();
    ~CLMSFumConfiguration() override;

    // Loads the attributes through the persistence manager, then the calibration set (which
    // from then on answers change requests for its ids and publishes them); false, with an
    // error trace, when the configuration cannot be used (checkConfiguration) or the set had
    // to take a parameter back from its definition.
    bool readConfiguration();
    // Releases the token.
    void initialize(SYMI::CStepTokenPtr token);
    // What makes the read configuration unusable, naming the attribute or parameter; empty
    // when it can be used: checkAttributes, then checkCalibration.
    std::string checkConfiguration() const;
    // A resolution of 0, naming the attribute; empty when the attributes can be used.
    std::string checkAttributes() const;
    // A calibrated sensitivity without a value, naming the parameter; empty when the set holds
    // both.
    std::string checkCalibration() const;

    uint32_t getResolution() const { return m_resolution; }
    int32_t getCalibrationCorrection() const { return m_calibrationCorrection; }
    bool isFilterCircuitEnabled() const { return m_filterCircuitEnable; }
    int32_t getOffset9mmCorrection() const { return m_offset9mmCorrection; }
    int32_t getSignalAdjustDelay() const { return m_signalAdjustDelay; }
    // The effective calibrated sensitivities; 0 for one without a value (refused by
    // checkConfiguration).
    int32_t getCalibratedSensitivityA() const;
    int32_t getCalibratedSensitivityB() const;
    void setCalibrationDone(bool done);
    void setCalibratedSensitivityA(int32_t sensitivity);
    void setCalibratedSensitivityB(int32_t sensitivity);
    // A calibration passed: done and both sensitivities to the set; true only when the set
    // then holds them and has stored them.
    bool storeCalibration(int32_t sensitivityA, int32_t sensitivityB);

    PARI::CPublicParamSetPacker& getParameterSet() const { return *m_parameterSet; }

    // SERI::IComplexType
    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

private:
    // The effective value of a calibration parameter; false when it has none.
    bool calibrated(int id, int32_t& value) const;

    int32_t m_calibrationCorrection = 0;
    bool m_filterCircuitEnable = false;
    int32_t m_calibrateFineDetectMinCount = 10;
    uint32_t m_resolution = 0;
    uint16_t m_objectId = 1;
    int32_t m_offset9mmCorrection = 0;
    int32_t m_calibratePreDetectMinCount = 1;
    int32_t m_signalAdjustDelay = 100;
    int32_t m_calibrateStepperMoveRepeater = 8;
    int32_t m_calibrateStepperSinglePeriod = 1500000;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
};

} // namespace LMSFum
