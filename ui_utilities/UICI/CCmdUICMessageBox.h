// Script command: shows a message box of BoxType with Text through the user interface's box
// service and succeeds when the user's answer (CMsgUICMessageBoxResult of that box) equals
// RequestedResult, fails when it differs. Each run opens a box of its own and hears only that
// box's result; results of earlier runs and of other boxes are ignored. A show request that no
// box service takes fails the run at once ("No Receiver for: CMsgUICMessageBoxShow"), as the
// generic message command does; otherwise the run waits, without a time-out of its own, for its
// answer or the end of its script. Sender and receiver are made when the command is first
// initialised, on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxResult.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UICI
{

class CCmdUICMessageBox : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUICMessageBox)

public:
    CCmdUICMessageBox();
    CCmdUICMessageBox(int32_t boxType, std::string text, int32_t requestedResult);
    ~CCmdUICMessageBox() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    // The receiver's hand-over, on the session's thread.
    void onResult(const CMsgUICMessageBoxResult& result);
    uint32_t getBoxId() const { return m_boxId; }

protected:
    void onInitialize() override;
    void doExecute() override;

private:
    class CResultReceiver;

    int32_t m_boxType = 0;
    std::string m_text;
    int32_t m_requestedResult = 0;
    uint32_t m_boxId = 0;
    std::unique_ptr<CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender> m_sender;
    std::unique_ptr<CResultReceiver> m_receiver;
};

} // namespace UICI
