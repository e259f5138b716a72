/*
 * Saves published parameters in a list that belongs to the session, so that one command can push
 * what a later one pops. The list is found, or made, before the key is checked.
 */
#include "parameters/PARI/CCmdPARPushPopParameter.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

#include <typeinfo>

namespace PARI
{

void CCmdPARPushPopParameter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ParamName", m_paramName);
    SERI::declare(context, "Push", m_push);
}

void CCmdPARPushPopParameter::doExecute()
{
    CMDI::CCmdSession* session = getSession();
    auto* list = static_cast<CContext*>(session->findContext(typeid(CContext)));
    if (list == nullptr)
    {
        list = new CContext();
        session->addContext(list);
    }
    if (!isResolved())
    {
        notifyFailed();
        return;
    }
    if (m_push)
    {
        // An empty pointer is stored too when nothing was published; the push still succeeds, but
        // no pop can match that entry.
        list->push(CMsgPARParameterChanged::getLastParameter(m_id));
        notifySuccessful();
    }
    else if (list->pop(m_id))
        notifySuccessful();
    else
        notifyFailed();
}

bool CCmdPARPushPopParameter::CContext::pop(int16_t id)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    {
        // The null test has to come before getId. After pushes of A=1, B=5 and A=2, the first pop
        // of A sends 1 and the next one 2, while B stays.
        if (it->isNull() || (*it)->getId() != id)
            continue;
        // Whether anyone took the request does not matter to the pop.
        static_cast<void>(send(*it));
        // Erased after the send, which still reads the entry; the loop ends here because the
        // iterator is no longer valid.
        m_entries.erase(it);
        return true;
    }
    return false;
}

} // namespace PARI
