// Asks the public parameter set handlers to reset their parameters to the factory values within
// a scope, a mask of key flags chosen by the sender. Every receiver of the class gets every
// message.
#pragma once

#include "runtime/MSGI/TMessage.h"
#include "serialisation/SERI/Declare.h"

#include <cstdint>

namespace PARI
{

class CMsgPARResetParameterToFactory : public MSGI::TMessage<CMsgPARResetParameterToFactory>
{
    MSGI_MESSAGE(CMsgPARResetParameterToFactory, 8)

public:
    CMsgPARResetParameterToFactory() = default;
    explicit CMsgPARResetParameterToFactory(int32_t appScope) : m_appScope(appScope) {}

    int32_t getAppScope() const { return m_appScope; }
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "AppScope", m_appScope);
    }

private:
    int32_t m_appScope = 0;
};

} // namespace PARI
