// The sewing screens' buttons and keys that ask the sewing controller over the message bus: clear
// the temporary changes of the current stitch (layer TEMP), reset its user and temporary
// settings (layer USER), save its settings, and rewind the pattern to its start. Each execution
// posts one new message, which the bus takes over; the action waits for no answer, and the
// argument is not looked at. When the bus manager or its bus is missing at that moment the
// request is traced and nothing is sent. Things that hold a reference on themselves from
// createThings to terminate; their relation phase fails without a bus. Window thread.
#pragma once

#include "ui_utilities/UICUtil/CUIActionMsg.h"

namespace UICSew
{

// MSBI::CMsgSewResetStitchSettings with layer 2 (TEMP).
class CUIActionSewClearStitchSettings : public UICUtil::CUIActionMsg
{
public:
    void doExecute(int argument) override;
};

// MSBI::CMsgSewResetStitchSettings with layer 1 (USER).
class CUIActionSewResetStitchSettings : public UICUtil::CUIActionMsg
{
public:
    void doExecute(int argument) override;
};

// MSBI::CMsgSewSaveStitchSettings.
class CUIActionSewSaveStitchSettings : public UICUtil::CUIActionMsg
{
public:
    void doExecute(int argument) override;
};

// MSBI::CMsgSewRewindToStart.
class CUIActionSewRewindToStart : public UICUtil::CUIActionMsg
{
public:
    void doExecute(int argument) override;
};

} // namespace UICSew
