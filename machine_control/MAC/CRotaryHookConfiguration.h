// The stored rotary hook selection ("MAC_RotaryHookConfiguration", object id 1): whether the
// digital output "doRotaryHookSelect" is set at start-up. Read once by the machine controller's
// manager in its read-configuration phase, on its thread, and discarded after it was applied.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>

namespace MAC
{

class CRotaryHookConfiguration : public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "MAC_RotaryHookConfiguration";
    static constexpr const char* POINT_NAME = "doRotaryHookSelect";

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    int32_t getVersion() const override { return 1; }

    bool getRotaryHookSelect() const { return m_rotaryHookSelect; }
    void setRotaryHookSelect(bool select) { m_rotaryHookSelect = select; }

    // Writes the selection to the output point when the I/O point registry has it as a digital
    // output; a missing point, or one of another kind, is skipped without a word.
    void apply() const;

private:
    uint16_t m_objectId = 1;
    bool m_rotaryHookSelect = false;
};

} // namespace MAC
