// A button that asks every parameter set to store itself (its own work replaces the action
// list's). As a thing it keeps itself alive from createThings to terminate and takes its child
// things along. Window thread.
#pragma once

#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "ui_utilities/UICI/CUIActionContainer.h"

namespace UICUtil
{

class CUIActionParamApplyAndSave
    : public UICI::CUIActionContainer,
      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender
{
public:
    void doExecute(int argument) override;
    bool createThings() override;
    void terminate() override;
};

} // namespace UICUtil
