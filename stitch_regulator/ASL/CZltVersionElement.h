// One installable application of the foot's update table: the application revision and the
// bootloader and hardware revisions it needs, each written as two digits, a separator and two
// digits ("00.33"). Streamed as "ASL::CZltVersionElement" inside the table's "Versions".
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace ASL
{

class CZltVersionElement : public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "ASL::CZltVersionElement";

    CZltVersionElement() = default;
    CZltVersionElement(std::string application, std::string bootloader, std::string hardware)
        : m_applicationRevision(std::move(application)),
          m_bootloaderRevision(std::move(bootloader)), m_hardwareRevision(std::move(hardware))
    {
    }

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    const std::string& getApplicationRevision() const { return m_applicationRevision; }
    const std::string& getBootloaderRevision() const { return m_bootloaderRevision; }
    const std::string& getHardwareRevision() const { return m_hardwareRevision; }

private:
    std::string m_applicationRevision;
    std::string m_bootloaderRevision;
    std::string m_hardwareRevision;
    uint16_t m_objectId = 0;
};

} // namespace ASL
