// The common part of the parameter script commands: the variant attributes, the resolution of a
// key name, the check that a value fits its key, and the session variables read and written in
// the key's type. ACmdPARKeyCommand adds the key resolved once, when the script is read.
//
// Everything runs on the session's thread, except reading, which runs where the script is read.
#pragma once

#include "parameters/PARI/CVariant.h"
#include "scripts/CMDI/ICmd.h"

#include <cstdint>
#include <string>

namespace PARI
{

class ACmdPARParameter : public CMDI::ICmd
{
protected:
    // A variant attribute: reading puts the variant read into the empty pointer (none for an
    // empty variant), writing writes the held one or an empty variant.
    static void declareVariant(SERI::ISerContext& context, const char* name, CVariantPtr& value);

    // A copy for a new parameter (none for none): a parameter may clamp the value it is given,
    // and the command's own value must stay as the script gave it for the next execution.
    static CVariant* copyOf(const CVariantPtr& value);
    // Bool, long and float keys are the ones a session variable can feed.
    static bool isNumericType(int32_t type);
    // A double truncated toward zero to 32 bits; out of range values saturate.
    static int32_t toLong(double value);
    // The double as a new variant of the key type; null for a type that is not numerical.
    static CVariant* toKeyType(int32_t type, double value);

    // The key id of name, or -1 after the text "Invalid ParamName: <name>".
    int16_t resolveKey(const std::string& name);
    // A value fits a key when there is none or its type is the key's; otherwise the text says
    // which attribute, type and key, and the command must not build the parameter.
    bool fitsKey(int16_t id, const CVariantPtr& value, const char* attribute, bool isLimit = false);

    // False when the session has no variable context or no variable of that name.
    bool readVariable(const std::string& name, double& value) const;
    // Makes the context and the variable when missing.
    void writeVariable(const std::string& name, double value);

    // The command's error path: "<command>: <text>" at the level, also while the script is
    // still being read (no session yet: the package zone of the commands).
    void traceText(const std::string& text, int level);
};

class ACmdPARKeyCommand : public ACmdPARParameter
{
public:
    // The base read, then the key of "ParamName"; an unknown name leaves the id at -1 and the
    // command fails when executed. Writing gives back the name as it was read.
    void read(SERI::IInputStreamer& streamer) override;

protected:
    bool isResolved() const { return m_id >= 0; }

    std::string m_paramName;
    int16_t m_id = -1;
};

} // namespace PARI
