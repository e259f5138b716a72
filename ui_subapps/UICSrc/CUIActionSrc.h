// The service pages' actions: each holds one value given by the window logic and, when run,
// posts one bus message with it. CUIActionSrcCommand sends a test command (MsgSrcCommand),
// CUIActionSrcMode asks for the Service run mode with a sub-mode (MsgEnterServiceMode) and
// CUIActionPTMode for the ProductionTest run mode (MsgEnterProductionTestMode). The argument of
// the execution is not looked at. The thing part holds one reference to the action part from
// createThings to terminate. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <cstdint>

namespace UICSrc
{

class CUIActionSrc : public UICI::IUIThing, public UICI::IUIAction
{
public:
    explicit CUIActionSrc(int32_t value) : m_value(value) {}

    bool createThings() override;
    // False, with a fatal trace, without a bus manager or its bus.
    bool resolveRelations() override;
    void terminate() override;

    int32_t getValue() const { return m_value; }

private:
    int32_t m_value;
};

class CUIActionSrcCommand : public CUIActionSrc
{
public:
    using CUIActionSrc::CUIActionSrc;
    void doExecute(int argument) override;
};

class CUIActionSrcMode : public CUIActionSrc
{
public:
    using CUIActionSrc::CUIActionSrc;
    void doExecute(int argument) override;
};

class CUIActionPTMode : public CUIActionSrc
{
public:
    using CUIActionSrc::CUIActionSrc;
    void doExecute(int argument) override;
};

} // namespace UICSrc
