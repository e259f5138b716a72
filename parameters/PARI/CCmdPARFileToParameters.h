// Script command reading back what CCmdPARUserValuesToFile wrote: the parameter set in the file
// "FileName" becomes one change request per parameter, in ascending id. The file comes from a
// card, so it is checked whole before anything is sent: a file that cannot be read, that is no
// parameter set, that holds a key outside "AppScope" or a value not of its key's type (an empty
// one included) fails the command without a single request. A key nobody answers (a module
// that is not attached) is passed over with a warning.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <string>

namespace PARI
{

class CRwParamSet;

class CCmdPARFileToParameters : public ACmdPARParameter,
                                public CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
    CMDI_COMMAND(CCmdPARFileToParameters)

public:
    // The largest file taken: far more than every key with a long text.
    static constexpr int MAX_FILE_BYTES = 1 << 20;

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    // Empty when the file gave a set whose every parameter may be requested; else why not.
    std::string readSet(CRwParamSet& out);

    std::string m_fileName;
    int32_t m_appScope = 0;
};

} // namespace PARI
