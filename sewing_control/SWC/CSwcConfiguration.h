// The sewing controller's configuration from the configuration store
// ("SWC::CSwcConfiguration", object id 1): resolutions and tolerances of the stitch production,
// speed restrictions, the thread-tension shifter tables, the snapshot time-outs, the test pins
// and the clock generator's trigger output. The controller facade makes one, has it loaded once
// in the configuration phase on the sewing controller thread, and hands it out; from then on it
// is only read, one key at a time, through the getter named after the key.
//
// The 88 keys are declared once, in SWC_CONFIGURATION_KEYS, in the order of the stored object:
// KEY(type, name, default) for a key with a default, UNSET(type, name) for one the store must
// give. An UNSET key the store lacks is 0 (false, empty) after loading, and one error trace
// names every such key. Keys the store lacks otherwise keep their defaults.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>
#include <vector>

#define SWC_CONFIGURATION_KEYS(KEY, UNSET)                                                         \
    KEY(float, DragAndDropRegularSize, 10.0F)                                                      \
    KEY(bool, WantFadeAndBreak, false)                                                             \
    KEY(bool, WantGetSnapShot, false)                                                              \
    KEY(uint16_t, NotificationTimeOutSnapShotEnabled, 333)                                         \
    KEY(uint16_t, NotificationTimeOutSnapShotDisabled, 100)                                        \
    KEY(bool, IgnoreSpeedRestrictions, false)                                                      \
    KEY(bool, SpeedCheckRequired, false)                                                           \
    KEY(uint16_t, NeedleBarClutchSpeedRestriction, 1200)                                           \
    UNSET(float, BalanceXResolution)                                                               \
    UNSET(float, BalanceYResolution)                                                               \
    UNSET(float, RestrictedRangeXTolerance)                                                        \
    UNSET(float, RestrictedRangeYTolerance)                                                        \
    KEY(bool, SetNeedleBarClutchInvolvedAlways, false)                                             \
    KEY(std::string, TriggerPointForAbsoluteCoordsProcessing, "FFY_Enable")                        \
    KEY(std::string, TriggerPointForRelativeCoordsProcessing, "NPX_Enable")                        \
    KEY(int32_t, ScalingDelayTime, 100)                                                            \
    KEY(bool, ScalingDelayAscendingActive, false)                                                  \
    KEY(bool, ScalingDelayDescendingActive, false)                                                 \
    KEY(bool, MappingSewThreadTensionToTavThreadTensionIsActive, false)                            \
    KEY(bool, MappingSewPresserFootPressureToTavPresserFootPressureIsActive, false)                \
    KEY(uint16_t, BackSteppingHistorySize, 100)                                                    \
    KEY(bool, NotifyDifferentMaxTraversingRangeOnly, false)                                        \
    KEY(std::string, TestPin1, "")                                                                 \
    KEY(std::string, TestPin2, "")                                                                 \
    KEY(bool, UseOldUspNotification, false)                                                        \
    KEY(bool, UseTieUpSecuringStitchesAfterThreadCutter, false)                                    \
    UNSET(bool, FitScaleXToResolution)                                                             \
    UNSET(bool, FitScaleYToResolution)                                                             \
    UNSET(bool, FitCuttingSpaceWidthToResolution)                                                  \
    UNSET(bool, FitScaleXToGUIResolution)                                                          \
    UNSET(float, ScaleXGUIResolution)                                                              \
    UNSET(bool, FitScaleYToGUIResolution)                                                          \
    UNSET(float, ScaleYGUIResolution)                                                              \
    UNSET(bool, FitCuttingSpaceWidthToGUIResolution)                                               \
    UNSET(float, CuttingSpaceWidthGUIResolution)                                                   \
    KEY(bool, UseThreadTensionStrategyRegularPracticalStitchPattern, false)                        \
    KEY(bool, UseThreadTensionStrategyDirectionalSewing, false)                                    \
    KEY(bool, UseDefaultThreadTension, false)                                                      \
    UNSET(float, DefaultThreadTension)                                                             \
    KEY(std::string, DefaultThreadTensionShifter, "")                                              \
    KEY(float, DefaultThreadTensionShifterEmphasis, 0.0F)                                          \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm0, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm1, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm2, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm3, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm4, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm5, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm6, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm7, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm8, 0.0F)                                \
    KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm9, 0.0F)                                \
    KEY(bool, StepStitchTTShifterOffsetInterpolated, false)                                        \
    KEY(bool, StepStitchTTShifterIsEnabled, false)                                                 \
    UNSET(float, StepStitchTTShifterOffsetSL0_0)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL0_3)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL0_5)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL1_0)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL1_5)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL2_0)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL2_5)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL3_0)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL4_0)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL5_0)                                                   \
    UNSET(float, StepStitchTTShifterOffsetSL6_0)                                                   \
    KEY(bool, PracticalStitchTTShifterOffsetInterpolated, false)                                   \
    KEY(bool, PracticalStitchTTShifterIsEnabled, false)                                            \
    UNSET(float, PracticalStitchTTShifterOffsetSB0)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB1)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB2)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB3)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB4)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB5)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB6)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB7)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB8)                                                \
    UNSET(float, PracticalStitchTTShifterOffsetSB9)                                                \
    KEY(bool, DecorativeStitchTTShifterOffsetInterpolated, false)                                  \
    KEY(bool, DecorativeStitchTTShifterIsEnabled, false)                                           \
    UNSET(float, DecorativeStitchTTShifterOffsetSB0)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB1)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB2)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB3)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB4)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB5)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB6)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB7)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB8)                                               \
    UNSET(float, DecorativeStitchTTShifterOffsetSB9)

namespace SWC
{

class CSwcConfiguration : public OMReactive, public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "SWC::CSwcConfiguration";

    // The defaults of the table and object id 1; the statechart is never started.
    explicit CSwcConfiguration(OMThread* thread = nullptr);

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    // Reads the stored keys, then sets the UNSET keys the store lacks to 0 and reports them.
    void read(SERI::IInputStreamer& streamer) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

#define SWC_CONFIGURATION_GETTER(type, name, ...)                                                  \
    type get##name() const                                                                         \
    {                                                                                              \
        return m_##name;                                                                           \
    }
    SWC_CONFIGURATION_KEYS(SWC_CONFIGURATION_GETTER, SWC_CONFIGURATION_GETTER)
#undef SWC_CONFIGURATION_GETTER

    // The keys without default that the last load did not find, in table order.
    const std::vector<std::string>& getMissingKeys() const
    {
        return m_missingKeys;
    }

private:
#define SWC_CONFIGURATION_NO_INDEX(type, name, value)
#define SWC_CONFIGURATION_INDEX(type, name) eUnset##name,
    enum EUnsetKey
    {
        SWC_CONFIGURATION_KEYS(SWC_CONFIGURATION_NO_INDEX, SWC_CONFIGURATION_INDEX) eUnsetCount
    };
#undef SWC_CONFIGURATION_INDEX
#undef SWC_CONFIGURATION_NO_INDEX

#define SWC_CONFIGURATION_MEMBER(type, name, value) type m_##name = value;
#define SWC_CONFIGURATION_UNSET_MEMBER(type, name) type m_##name{};
    SWC_CONFIGURATION_KEYS(SWC_CONFIGURATION_MEMBER, SWC_CONFIGURATION_UNSET_MEMBER)
#undef SWC_CONFIGURATION_UNSET_MEMBER
#undef SWC_CONFIGURATION_MEMBER

    uint16_t m_objectId = 1;
    bool m_found[eUnsetCount] = {};
    std::vector<std::string> m_missingKeys;
};

} // namespace SWC
