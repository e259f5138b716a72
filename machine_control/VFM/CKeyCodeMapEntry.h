// One row of the key code map: the keys that start one virtual function, whether a one-key
// function starts on the press or on the release, its priority among the functions sharing a key
// and the functions it shuts out there ("XOR_Functions"). Read with the map and never changed
// afterwards, so any thread may read it.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <vector>

namespace VFM
{

class CKeyCodeMapEntry : public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "KeyCodeMapEntry";

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 0; }
    void setObjectId(uint16_t) override {}

    uint16_t getVirtualFunctionCode() const { return m_virtualFunctionCode; }
    uint16_t getPriority() const { return m_priority; }
    bool isActivationOnPressed() const { return m_activationOnPressed; }
    const std::vector<uint16_t>& getKeyCodes() const { return m_keyCodes; }
    const std::vector<uint16_t>& getXorFunctions() const { return m_xorFunctions; }
    bool hasKeyCode(uint16_t keyCode) const;
    bool shutsOut(uint16_t virtualFunctionCode) const;

private:
    uint16_t m_priority = 0;
    bool m_activationOnPressed = true;
    std::vector<uint16_t> m_keyCodes;
    uint16_t m_virtualFunctionCode = 0;
    std::vector<uint16_t> m_xorFunctions;
};

} // namespace VFM
