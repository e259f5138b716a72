// Switches the flag that producers of log-to-file lines ask before they format anything.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace TCS
{

class CMsgTCSEnableLogToFile : public MSGI::TMessage<CMsgTCSEnableLogToFile>
{
    MSGI_MESSAGE(CMsgTCSEnableLogToFile, 8)

public:
    CMsgTCSEnableLogToFile() = default;
    explicit CMsgTCSEnableLogToFile(bool enable) : m_enable(enable) {}

    bool getEnable() const { return m_enable; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Enable", m_enable);
    }

private:
    bool m_enable = false;
};

} // namespace TCS
