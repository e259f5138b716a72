// A request to the embroidery module: carry out a module command word with its argument text,
// passed through from a script unchanged.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace EMMI
{

class CMsgEMMExecuteEbyModuleCmd : public MSGI::TMessage<CMsgEMMExecuteEbyModuleCmd>
{
    MSGI_MESSAGE(CMsgEMMExecuteEbyModuleCmd, 8)

public:
    CMsgEMMExecuteEbyModuleCmd() = default;
    CMsgEMMExecuteEbyModuleCmd(const std::string& command, const std::string& data)
        : m_command(command), m_data(data)
    {
    }

    const std::string& getCommand() const { return m_command; }
    const std::string& getData() const { return m_data; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Command", m_command);
        SERI::declare(context, "Data", m_data);
    }

private:
    std::string m_command;
    std::string m_data;
};

} // namespace EMMI
