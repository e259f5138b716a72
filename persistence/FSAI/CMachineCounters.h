// The machine's usage counters as the EEPROM keeps them: seven signed 32-bit values that the
// machine observer counts (stitches and working minutes per run mode, power-on minutes). A new
// record is all 0. A plain value; any thread.
#pragma once

#include <cstdint>

namespace FSAI
{

class CMachineCounters
{
public:
    int32_t getZltStitches() const { return m_zltStitches; }
    void setZltStitches(int32_t value) { m_zltStitches = value; }
    int32_t getEmbroideryStitches() const { return m_embroideryStitches; }
    void setEmbroideryStitches(int32_t value) { m_embroideryStitches = value; }
    int32_t getSewingStitches() const { return m_sewingStitches; }
    void setSewingStitches(int32_t value) { m_sewingStitches = value; }
    int32_t getZltTime() const { return m_zltTime; }
    void setZltTime(int32_t value) { m_zltTime = value; }
    int32_t getEmbroideryTime() const { return m_embroideryTime; }
    void setEmbroideryTime(int32_t value) { m_embroideryTime = value; }
    int32_t getPowerOnTime() const { return m_powerOnTime; }
    void setPowerOnTime(int32_t value) { m_powerOnTime = value; }
    int32_t getSewingTime() const { return m_sewingTime; }
    void setSewingTime(int32_t value) { m_sewingTime = value; }

private:
    int32_t m_zltStitches = 0;
    int32_t m_embroideryStitches = 0;
    int32_t m_sewingStitches = 0;
    int32_t m_zltTime = 0;
    int32_t m_embroideryTime = 0;
    int32_t m_powerOnTime = 0;
    int32_t m_sewingTime = 0;
};

} // namespace FSAI
