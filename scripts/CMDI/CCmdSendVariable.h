// Sends the value of a session variable as a named value message, which device handlers take
// to set the value of that name. Fails when the variable is not set. The sender is made at the
// first initialisation, on the session's thread.
#pragma once

#include "runtime/MSGI/CMsgValue.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>
#include <string>

namespace CMDI
{

class CCmdSendVariable : public ICmd
{
    CMDI_COMMAND(CCmdSendVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void onInitialize() override;
    void doExecute() override;

private:
    std::string m_name;
    std::unique_ptr<MSGI::CMsgValue::CMsgValueSender> m_sender;
};

} // namespace CMDI
