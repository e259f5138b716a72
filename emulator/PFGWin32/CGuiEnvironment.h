// The operating-item front end's ear and mouth on the window thread: every item announcement
// makes (output item) or completes (input item) a control and hands its windows to the
// operating-item thread; every value change of an output item goes to its control; new values
// typed in are sent to the input items. Receivers and sender are made on the window thread.
#pragma once

#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"
#include "platform/win/WinWindows.h"

namespace PFGWin32
{

class CGuiEnvironment : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                        public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver,
                        public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver
{
public:
    explicit CGuiEnvironment(DWORD itemThreadId) : m_itemThreadId(itemThreadId) {}

    void receive(const PFEI::CMsgPFEItemInitialized& message) override;
    void receive(const PFEI::CMsgPFEItemValueChanged& message) override;

    DWORD getItemThreadId() const { return m_itemThreadId; }

private:
    DWORD m_itemThreadId;
};

} // namespace PFGWin32
