// Asks the public parameter set handlers to clear one layer (0 DEFAULT, 1 USER, 2 TEMP) of their
// parameters. Every receiver of the class gets every message.
#pragma once

#include "runtime/MSGI/TMessage.h"
#include "serialisation/SERI/Declare.h"

#include <cstdint>

namespace PARI
{

class CMsgPARClearParameterLayer : public MSGI::TMessage<CMsgPARClearParameterLayer>
{
    MSGI_MESSAGE(CMsgPARClearParameterLayer, 8)

public:
    CMsgPARClearParameterLayer() = default;
    explicit CMsgPARClearParameterLayer(int32_t layer) : m_layer(layer) {}

    int32_t getLayer() const { return m_layer; }
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Layer", m_layer);
    }

private:
    int32_t m_layer = 0;
};

} // namespace PARI
