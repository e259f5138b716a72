/*
 * Gathers the published values of the saved keys in a scope into a parameter set and writes that
 * set as XML. The path is checked first, so a refused path neither collects nor opens anything.
 * Each step that fails leaves its reason in one string, and an empty string at the end means
 * success.
 */
#include "parameters/PARI/CCmdPARUserValuesToFile.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/CTrustList.h"
#include "scripts/CMDI/CCmdCopyFile.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

namespace PARI
{

namespace
{

// The key flag of the values a public set stores.
constexpr int32_t SAVED_VALUE_FLAG = 0x01;

} // namespace

void CCmdPARUserValuesToFile::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
    SERI::declare(context, "AppScope", m_appScope);
}

bool CCmdPARUserValuesToFile::isInScope(int16_t id, int32_t scope)
{
    // Both tests must pass: flags 0x05 match scope 0x04, flags 0x04 do not because the saved bit
    // is missing. A scope of 0 covers no key.
    const int32_t flags = CParameterKeyTable::getFlagsById(id);
    return (flags & SAVED_VALUE_FLAG) != 0 && (flags & scope) != 0;
}

void CCmdPARUserValuesToFile::collect(int32_t scope, CRwParamSet& out)
{
    // The loop starts at 1, so id 0 is never written.
    for (int id = 1; id < PARAMETER_ID_COUNT; ++id)
    {
        const auto key = static_cast<int16_t>(id);
        if (!isInScope(key, scope))
            continue;
        // Browsing leaves the cache's subscriptions as they are.
        const CParameterPtr published = CMsgPARParameterChanged::browseLastParameter(id);
        // Skips keys that nothing has published yet as well as those without a value up to the
        // USER layer; neither is an error.
        if (!CParameter::hasValue(published, USER, true))
            continue;
        // Only the value goes into the new parameter, without limits or a TEMP change. It is
        // cloned because the published parameter is shared with the cache.
        out.addSharedParameter(
            CParameterHandle(new CParameter(id, CVariant::clone(published->getValue(USER, true)))));
    }
}

void CCmdPARUserValuesToFile::doExecute()
{
    // Stays empty as long as nothing has failed; later steps test it instead of a separate flag.
    std::string why;
    if (!CMDI::CCmdCopyFile::isInsideMachineFolders(m_fileName))
        why = "only the data folder and the machine's drives may be written";
    else if (FSAI::CTrustList::isTrustList(m_fileName))
        why = std::string(FSAI::CTrustList::FILE_NAME) + " is the machine's own";
    CRwParamSet settings;
    if (why.empty())
    {
        collect(m_appScope, settings);
        SERI::CTextFileOutput file(1, m_fileName, SERI::CTextFileOutput::eXml);
        if (file.isOk())
            file.stream(static_cast<SERI::IComplexType&>(settings));
        // Closing comes last and its result counts, so an error that shows only when the file is
        // finished still fails the command. After an earlier error the condition stops before
        // close.
        if (!file.isOk() || file.getState() != SERI::IStreamer::eOk || !file.close())
            why = "the file cannot be written";
    }
    if (!why.empty())
    {
        trace("Cannot write " + m_fileName + ": " + why, TCSI::eError);
        notifyFailed();
        return;
    }
    // An empty set is a success too and reports 0 settings.
    trace(std::to_string(settings.size()) + " settings written to " + m_fileName, TCSI::eInfo);
    notifySuccessful();
}

} // namespace PARI
