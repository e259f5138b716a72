/*
 * Keeps a lookup table that is read and written with the script, and makes it available to other
 * commands of the session by name. Executing the command enters it in a context shared by the
 * session's mappings, and stopping it takes the entry out again. The context holds plain pointers,
 * so an entry must not outlive its command.
 */
#include "scripts/CMDI/CCmdValueMapping.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

#include <typeinfo>

namespace CMDI
{

CCmdValueMapping* CCmdValueMapping::CValueMappingContext::findMapping(const std::string& name) const
{
    const auto found = m_mappings.find(name);
    return found == m_mappings.end() ? nullptr : found->second;
}

void CCmdValueMapping::CValueMappingContext::registerMapping(CCmdValueMapping* mapping)
{
    m_mappings[mapping->getMappingName()] = mapping;
}

void CCmdValueMapping::CValueMappingContext::unregisterMapping(CCmdValueMapping* mapping)
{
    // The key is the name at the time of this call; it must still be the one used at registration,
    // or the old entry stays behind.
    m_mappings.erase(mapping->getMappingName());
}

void CCmdValueMapping::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Type", m_type);
}

void CCmdValueMapping::read(SERI::IInputStreamer& streamer)
{
    ICmd::read(streamer);
    // Reading replaces the table; without this, pairs from an earlier read would remain.
    m_table.clear();
    SERI::ISerContext& context = streamer.getContext();
    int32_t size = 0;
    SERI::declare(context, "Size", size);
    for (int32_t i = 0; i < size; ++i)
    {
        double key = 0.0;
        double value = 0.0;
        SERI::declare(context, "Key", key);
        SERI::declare(context, "Value", value);
        // Of two pairs with the same key the later one wins, so a table written again can have a
        // smaller size than the one read.
        m_table[key] = value;
    }
    streamer.releaseContext();
}

void CCmdValueMapping::write(SERI::IOutputStreamer& streamer)
{
    ICmd::write(streamer);
    SERI::ISerContext& context = streamer.getContext();
    int32_t size = static_cast<int32_t>(m_table.size());
    SERI::declare(context, "Size", size);
    for (const auto& [constKey, constValue] : m_table)
    {
        // Map keys are const, while the declare calls shared with reading work on variables; hence
        // the copies.
        double key = constKey;
        double value = constValue;
        SERI::declare(context, "Key", key);
        SERI::declare(context, "Value", value);
    }
    streamer.releaseContext();
}

// When the key is absent, value is left as the caller set it.
bool CCmdValueMapping::mapValue(double key, double& value) const
{
    const auto found = m_table.find(key);
    if (found == m_table.end())
        return false;
    value = found->second;
    return true;
}

CCmdValueMapping::CValueMappingContext* CCmdValueMapping::getValueMappingContext()
{
    CCmdSession* session = getSession();
    // The cast relies on findContext returning the context of exactly the type asked for.
    auto* context =
        static_cast<CValueMappingContext*>(session->findContext(typeid(CValueMappingContext)));
    if (context == nullptr)
    {
        context = new CValueMappingContext();
        session->addContext(context);
    }
    return context;
}

void CCmdValueMapping::doExecute()
{
    getValueMappingContext()->registerMapping(this);
    notifySuccessful();
}

void CCmdValueMapping::doStop()
{
    // getValueMappingContext uses the session without a test, so a stop without a session must end
    // here.
    if (getSession() != nullptr)
        getValueMappingContext()->unregisterMapping(this);
}

} // namespace CMDI
