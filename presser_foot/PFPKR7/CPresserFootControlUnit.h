// The presser foot's control unit: it owns the user's pressure setting and turns each foot
// measurement sample into a stepper target in millimetres.
//
// The setting is the parameter TAV_PRESSER_FOOT_PRESSURE (percent, -25 .. 100, default 50): the
// unit answers its change requests by publishing the value clamped to that range, and follows
// its changes, adding UpperFeedPressureOffset while the upper feed is active; CPressureChanged
// maps the percentage linearly onto PressureMin .. PressureMax millinewtons. For each sample the
// current strategy set runs its three stages (fabric thickness, pressure setting, pressure
// controller); the set is chosen by TAV_PRESSER_FOOT_PRESSURE_CONTROL_TYPE (0 and 2 "Constant",
// 1 "Regulation", 3 the embroidery foot) unless the service value SRC_CALIBRATION_PFP_UPPER_BOUND
// overrides it (-1 "Constant", 1 "Regulation", 2 the embroidery foot). With the embroidery foot
// no strategy runs: the target is NewEbyFootPositionMm.
//
// The unit is its own configuration record ("PFP_CPresserFootControlUnit", with the nested
// "PFP_CPressureChanged"). Everything runs on the presser foot pressure thread: the unit is
// built there, so its receivers and its sender belong to it.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCSI/CFabricThicknessResult.h"
#include "presser_foot/PCSI/CPressureControllerInput.h"
#include "presser_foot/PCSI/CPressureControllerResult.h"
#include "presser_foot/PCSI/CPressureSettingInput.h"
#include "presser_foot/PCSI/CPressureSettingResult.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PCSI
{
class CFabricThicknessInput;
}

namespace PFPKR7
{

// The nominal pressure of a pressure setting: PressureMin mN at 0 percent, PressureMax at 100.
class CPressureChanged : public SERI::IComplexType
{
public:
    static constexpr const char* className = "PFP_CPressureChanged";

    // pressure = (PressureMax - PressureMin) * percent / 100 + PressureMin, truncated toward
    // zero; a result beyond 32 bits stops at their ends.
    void update(int32_t percent);
    int32_t getPressure() const { return m_pressure; }
    int32_t getPressureMin() const { return m_pressureMin; }
    int32_t getPressureMax() const { return m_pressureMax; }

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

private:
    uint16_t m_objectId = 1;
    int32_t m_pressureMax = 22000;
    int32_t m_pressureMin = 5000;
    int32_t m_pressure = 5000;
};

class CPresserFootControlUnit
    : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public SERI::IComplexType,
      public MSGI::CMsgValue::CMsgValueReceiver
{
public:
    static constexpr const char* className = "PFP_CPresserFootControlUnit";
    static constexpr const char* LOG_VALUE = "v_logPresserFootControl";
    static constexpr int32_t PRESSURE_DEFAULT = 50;
    static constexpr int32_t PRESSURE_MIN = -25;
    static constexpr int32_t PRESSURE_MAX = 100;

    // Strategy sets come from registry (the machine's one by default). Built on the thread that
    // runs the unit.
    explicit CPresserFootControlUnit(
        PCS::CStrategyRegistry& registry = PCS::CStrategyRegistry::getInstance());
    ~CPresserFootControlUnit() override;

    // Loads the record and reads every strategy's configuration (both, whatever the first
    // gave), then looks up the sets; false when either failed.
    virtual bool readConfiguration();
    // Initialises the strategies, subscribes to the parameters and starts the strategies.
    virtual void initialize(SYMI::CStepTokenPtr token);
    // The target for one sample: NewEbyFootPositionMm with the embroidery foot, else the
    // current set's three stages. A set without all three strategies is a broken invariant.
    virtual bool calculate(const PCSI::CFabricThicknessInput& sample, float& targetMm);
    // Looks up the sets by name in the registry, releasing those held.
    void findSets();

    using MSGI::CMsgValue::CMsgValueReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARChangeParameter& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const MSGI::CMsgValue& message) override;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // The current set's name, "" when none is held.
    std::string getCurrentSetName() const;
    bool isEbyFootMode() const { return m_ebyFootMode; }
    bool getLogSwitch() const { return m_logSwitch; }
    int32_t getUpperFeedPressureOffset() const { return m_upperFeedPressureOffset; }
    double getNewEbyFootPositionMm() const { return m_newEbyFootPositionMm; }
    const CPressureChanged& getPressureSetting() const { return *m_pressureSetting; }

private:
    void onPressure(int32_t percent);
    // A control type (0 .. 3) applied: a set or the embroidery foot.
    void applyControlType(int32_t type);
    void onControlType(int32_t type);
    void onServiceOverride(int32_t value);

    uint16_t m_objectId = 1;
    PCS::CStrategyRegistry& m_registry;
    PCSI::CPressureControllerInput m_controllerInput;
    PCSI::CPressureSettingInput m_settingInput;
    PCSI::CPressureControllerResult m_controllerResult;
    PCSI::CPressureSettingResult m_settingResult;
    PCSI::CFabricThicknessResult m_thicknessResult;
    std::string m_defaultSetName = "Constant";
    bool m_logSwitch = false;
    double m_newEbyFootPositionMm = 0.0;
    PCS::CStrategyRegistry::CEntryHandle m_constantSet;
    PCS::CStrategyRegistry::CEntryHandle m_currentSet;
    PCS::CStrategyRegistry::CEntryHandle m_defaultSet;
    PCS::CStrategyRegistry::CEntryHandle m_floatingSet;
    PCS::CStrategyRegistry::CEntryHandle m_regulationSet;
    int32_t m_upperFeedPressureOffset = 0;
    bool m_ebyFootMode = false;
    std::unique_ptr<CPressureChanged> m_pressureSetting;
};

} // namespace PFPKR7
