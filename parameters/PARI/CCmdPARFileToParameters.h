// Script command reading back what CCmdPARUserValuesToFile wrote: the parameter set in the file
// "FileName" becomes one change request per parameter, in ascending id. The file comes from a
// card, so it is checked whole before anything is sent: a file that cannot be read, that is no
// parameter set (an empty one included), that holds a key outside "AppScope", a value not of its
// key's type (an empty one included) or one the machine cannot use fails the command without a
// single request. Unusable are a number that is not finite or lies outside the limits the
// machine's own parameter has (the file's limits are not looked at), and a text longer than its
// field: the welcome text's 99 characters, the text entry's 199 for every other text; and a
// language other than "Undefined" whose archive "ui_language_<name in lower case>.zip" the
// machine does not have. A key nobody
// answers (a module that is not attached) is passed over with a warning.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace PARI
{

class CRwParamSet;
class CVariant;

class CCmdPARFileToParameters : public ACmdPARParameter,
                                public CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
    CMDI_COMMAND(CCmdPARFileToParameters)

public:
    // The largest file taken: far more than every key with a long text.
    static constexpr int MAX_FILE_BYTES = 1 << 20;
    static constexpr std::size_t MAX_WELCOME_TEXT = 99;
    static constexpr std::size_t MAX_TEXT = 199;
    static constexpr const char* LANGUAGE_ARCHIVE_PREFIX = "ui_language_";

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    // Empty when the file gave a set whose every parameter may be requested; else why not.
    std::string readSet(CRwParamSet& out);
    // Empty when the machine can use the value of the key; else why not, after the key's name.
    static std::string whyUnfit(int16_t id, const CVariant& value);
    static bool isKnownLanguage(const std::string& language);

    std::string m_fileName;
    int32_t m_appScope = 0;
};

} // namespace PARI
