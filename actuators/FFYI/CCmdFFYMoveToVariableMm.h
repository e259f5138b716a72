// Script command: sends the work feed named by PositionMm, the value of the session variable of
// that name or else the number the text starts with ("2.5mm" is 2.5), and succeeds at once,
// without waiting for the feed to move. A text that gives no finite feed fails the command.
// Runs on the session's thread.
#pragma once

#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace FFYI
{

class CCmdFFYMoveToVariableMm : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdFFYMoveToVariableMm)

public:
    CCmdFFYMoveToVariableMm() = default;
    explicit CCmdFFYMoveToVariableMm(const std::string& positionMm) : m_positionMm(positionMm) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_positionMm;
    CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender m_sender;
};

} // namespace FFYI
