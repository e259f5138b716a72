// Asks the sewing controller to reset the stitch settings of one parameter layer.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgSewResetStitchSettings : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewResetStitchSettings, 41)

public:
    // 0 DEFAULT, 1 USER, 2 TEMP: the parameter layers.
    explicit CMsgSewResetStitchSettings(int32_t layer) : m_layer(layer) {}

    int32_t getLayer() const { return m_layer; }

    // "Layer: " and the layer's name, or "invalid layer!".
    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override;

private:
    int32_t m_layer;
};

} // namespace MSBI
