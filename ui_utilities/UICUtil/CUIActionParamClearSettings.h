// A button that asks every parameter set to clear a layer (0 DEFAULT, 1 USER, 2 TEMP). Window
// thread.
#pragma once

#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "ui_utilities/UICUtil/CUIActionParamSettings.h"

namespace UICUtil
{

class CUIActionParamClearSettings
    : public CUIActionParamSettings,
      public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender
{
public:
    explicit CUIActionParamClearSettings(int layer) : m_layer(layer) {}
    void doExecute(int argument) override;

private:
    int m_layer;
};

} // namespace UICUtil
