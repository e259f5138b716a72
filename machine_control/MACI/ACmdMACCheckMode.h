// The two mode checks, CCmdMACCheckSystemMode and CCmdMACCheckNotSystemMode: "RunMode" and
// "SubMode" are comma lists of names (empty or "*" for any), "TimeoutMs" how long to wait for a
// mode that satisfies the check (0: not at all; negative: without limit). The last system mode
// is tested first, then each announced mode while waiting. Names that are no mode are traced
// as errors and never match. Session thread.
#pragma once

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>
#include <string>

namespace MACI
{

class ACmdMACCheckMode : public CMDI::ICmd
{
public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgMACSystemModeChanged& message);

protected:
    // true: the mode must match the lists; false: it must not.
    explicit ACmdMACCheckMode(bool wanted) : m_wanted(wanted) {}

    void doExecute() override;
    void doStop() override { m_changed.stop(); }
    void onTimeout() override;

private:
    bool satisfies(int32_t runMode, int32_t subMode);
    void finish(bool successful);

    const bool m_wanted;
    int32_t m_timeoutMs = 0;
    std::string m_runMode;
    std::string m_subMode;
    CMDI::TCmdMsgListener<CMsgMACSystemModeChanged, ACmdMACCheckMode> m_changed;
};

class CCmdMACCheckSystemMode : public ACmdMACCheckMode
{
    CMDI_COMMAND(CCmdMACCheckSystemMode)

public:
    CCmdMACCheckSystemMode() : ACmdMACCheckMode(true) {}
};

class CCmdMACCheckNotSystemMode : public ACmdMACCheckMode
{
    CMDI_COMMAND(CCmdMACCheckNotSystemMode)

public:
    CCmdMACCheckNotSystemMode() : ACmdMACCheckMode(false) {}
};

} // namespace MACI
