// The pattern command: one attribute, read and written, used by nothing; it succeeds at once.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace CMDI
{

class CCmdXXXYYY : public ICmd
{
    CMDI_COMMAND(CCmdXXXYYY)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override { notifySuccessful(); }

private:
    int32_t m_myArgument = 1;
};

} // namespace CMDI
