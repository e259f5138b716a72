// Script command saving and restoring parameters within a session: a push appends the last
// published parameter of "ParamName" (also none) to the session's list; a pop sends the
// earliest pushed entry of that key still in the list back as a change request and removes it
// (first in, first out per key). A pop without an entry of the key fails.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "scripts/CMDI/ICmdContext.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <list>

namespace PARI
{

class CCmdPARPushPopParameter : public ACmdPARKeyCommand
{
    CMDI_COMMAND(CCmdPARPushPopParameter)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    // The session's pushed parameters, oldest first; made by the first push or pop of the
    // session and destroyed with it, on the session's thread.
    class CContext : public CMDI::ICmdContext,
                     public CMsgPARChangeParameter::CMsgPARChangeParameterSender
    {
    public:
        void push(const CParameterPtr& parameter) { m_entries.push_back(parameter); }
        // Sends the earliest entry of the id and removes it; false when there is none.
        bool pop(int16_t id);

    private:
        std::list<CParameterPtr> m_entries;
    };

protected:
    void doExecute() override;

private:
    bool m_push = true;
};

} // namespace PARI
