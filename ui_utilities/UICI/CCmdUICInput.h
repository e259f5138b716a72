// Script command: checks the last text input of the user interface (CMsgUICInput) against Text,
// or, with WaitForInput, waits for the next input and checks that one.
//
// The last input lives as long as the command and spans runs of its script: an input received
// while the command does not wait for one becomes the last input, which a later run without
// WaitForInput compares (same bytes; case matters). An input that a waiting run took ends that
// run and is not kept. No time-out of its own: a waiting run ends with its input or its script.
// The receiver is made when the command is first initialised, on the session's thread, and stays
// for the command's life.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "ui_utilities/UICI/CMsgUICInput.h"

#include <memory>
#include <string>

namespace UICI
{

class CCmdUICInput : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUICInput)

public:
    CCmdUICInput();
    explicit CCmdUICInput(std::string text);
    ~CCmdUICInput() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    // The receiver's hand-over, on the session's thread.
    void onInput(const std::string& text);
    const std::string& getLastInput() const { return m_lastInput; }

protected:
    void onInitialize() override;
    void doExecute() override;

private:
    class CInputReceiver;

    std::string m_text;
    bool m_waitForInput = false;
    std::string m_lastInput;
    std::unique_ptr<CInputReceiver> m_receiver;
};

} // namespace UICI
