// Script command writing the customer's settings to a file: the saved keys (flag 0x01) whose
// flags share a bit with "AppScope", each with the value it last published for its USER layer
// (the factory value where the user set none; TEMP changes not yet saved are left out), as one
// parameter set in the XML object format, the file "FileName" written whole. The path must stay
// inside the machine's folders (a card is one); a file that cannot be written, a missing card's
// among them, fails the command and leaves any older file as it was.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <string>

namespace PARI
{

class CRwParamSet;

class CCmdPARUserValuesToFile : public ACmdPARParameter
{
    CMDI_COMMAND(CCmdPARUserValuesToFile)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    // The keys a scope covers: saved, and sharing a bit of the scope with their flags.
    static bool isInScope(int16_t id, int32_t scope);
    // The set the command writes, from the last published parameters.
    static void collect(int32_t scope, CRwParamSet& out);

protected:
    void doExecute() override;

private:
    std::string m_fileName;
    int32_t m_appScope = 0;
};

} // namespace PARI
