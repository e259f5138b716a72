// A request to the embroidery module: move the hoop to its exchange position.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace EMMI
{

class CMsgEMMMoveEbyModuleToExchange : public MSGI::TMessage<CMsgEMMMoveEbyModuleToExchange>
{
    MSGI_MESSAGE(CMsgEMMMoveEbyModuleToExchange, 8)

public:
    CMsgEMMMoveEbyModuleToExchange() = default;
    explicit CMsgEMMMoveEbyModuleToExchange(bool confirmResult) : m_confirmResult(confirmResult) {}

    bool getConfirmResult() const { return m_confirmResult; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ConfirmResult", m_confirmResult);
    }

private:
    bool m_confirmResult = false;
};

} // namespace EMMI
