// One band of fabric thickness and the main-shaft position window that needle position moves
// wait for while the presser foot measures a thickness in the band (FabricThicknessMin to
// FabricThicknessMax, the unit of TAV_PRESSER_FOOT_POSITION). A configuration record of the
// needle position handler; every band shares the handler's one window trigger, which applyWindow
// points at the band's window. Used on the handler's thread.
#pragma once

#include "serialisation/SERI/AComplexType.h"

#include <string>

namespace UHD
{
class CStepperCmdTriggerUMSRestricted;
}

namespace NPXQD5
{

class CStepperCmdTriggerThickness : public SERI::AComplexType
{
public:
    static constexpr const char* className = "CStepperCmdTriggerThickness";

    CStepperCmdTriggerThickness() { setObjectId(1); }
    CStepperCmdTriggerThickness(const std::string& window, float minimum, float maximum)
        : m_fabricThicknessMax(maximum), m_fabricThicknessMin(minimum), m_umsWindow(window)
    {
        setObjectId(1);
    }

    SERI_TYPE_NAME(className)
    void serializeAttributes(SERI::ISerContext& context) override;

    float getFabricThicknessMin() const { return m_fabricThicknessMin; }
    float getFabricThicknessMax() const { return m_fabricThicknessMax; }
    const std::string& getUMSWindow() const { return m_umsWindow; }
    bool contains(float thickness) const
    {
        return m_fabricThicknessMin <= thickness && thickness <= m_fabricThicknessMax;
    }

    void setTrigger(UHD::CStepperCmdTriggerUMSRestricted* trigger) { m_trigger = trigger; }
    // Points the shared trigger at this band's window.
    void applyWindow();

private:
    float m_fabricThicknessMax = 0.0f;
    float m_fabricThicknessMin = 0.0f;
    std::string m_umsWindow;
    UHD::CStepperCmdTriggerUMSRestricted* m_trigger = nullptr;
};

} // namespace NPXQD5
