#include "parameters/PARI/CParamSetMsgHandler.h"

#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/PARIAssert.h"
#include "parameters/PARI/PARITraceZone.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/PLAI/IPersistenceMGR.h"

#include <string>

namespace PARI
{

namespace
{

void paramSetMsgHandlerTrace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace

CPublicParamSetPacker::CParamSetMsgHandler::CParamSetMsgHandler(CParamSetPacker* packer,
                                                                CPublicParamSetPacker* owner)
    : m_packer(packer), m_owner(owner)
{
    PARI_ASSERT(packer != nullptr);
}

CPublicParamSetPacker::CParamSetMsgHandler::~CParamSetMsgHandler() = default;

void CPublicParamSetPacker::CParamSetMsgHandler::subscribe()
{
    IParameterSet::Iterator it;
    CRwParamSet& set = m_packer->getSet();
    set.begin(it);
    for (int16_t id = set.nextId(it); id != -1; id = set.nextId(it))
    {
        CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(id, true);
    }
}

void CPublicParamSetPacker::CParamSetMsgHandler::publish()
{
    sendRwSet(m_packer->getSet());
}

void CPublicParamSetPacker::CParamSetMsgHandler::handleChangeRequest(const CParameterPtr& requested)
{
    if (requested.isNull() || !m_packer->getSet().contains(requested->getId()))
    {
        return;
    }
    CParameterPtr adapted = m_owner != nullptr ? m_owner->adaptParameter(requested) : requested;
    // A request without any value has nothing to apply.
    if (adapted.isNull() || adapted->getValue(TEMP, true) == nullptr)
    {
        return;
    }
    CParameterPtr applied = m_packer->setTempValueFrom(adapted);
    if (applied.isNull())
    {
        return;
    }
    send(applied);
    if (m_owner != nullptr)
    {
        m_owner->notifyParameterChanged(applied);
    }
}

void CPublicParamSetPacker::CParamSetMsgHandler::receive(const CMsgPARChangeParameter& message)
{
    handleChangeRequest(message.getParameter());
}

void CPublicParamSetPacker::CParamSetMsgHandler::receive(const CMsgPARClearParameterLayer& message)
{
    const int layer = message.getLayer();
    // The factory values are never cleared; other codes are no layer.
    if (layer != USER && layer != TEMP)
    {
        paramSetMsgHandlerTrace(TCSI::eWarning,
                                std::string("set ") + m_packer->getName() +
                                    ": clear request for layer " + std::to_string(layer) +
                                    " ignored (only 1 USER and 2 TEMP are cleared)");
        return;
    }
    CReadParamSet changed;
    for (const CParameterHandle& parameter : m_packer->getSet().snapshot())
    {
        if (!parameter->isLayerSet(layer))
        {
            continue;
        }
        const CParameterPtr current(parameter);
        if (m_owner != nullptr && !m_owner->acceptClearParameterLayer(current, layer))
        {
            continue;
        }
        // Only what the clear really removed is announced: a USER value that its key keeps,
        // or the factory value, did not change.
        bool cleared = false;
        m_packer->clearParameterLayer(parameter->getId(), layer, &cleared);
        if (cleared)
        {
            changed.addParameter(current);
        }
    }
    if (changed.size() == 0)
    {
        return;
    }
    sendSet(changed);
    if (m_owner != nullptr)
    {
        m_owner->notifySetChanged(changed);
    }
}

void CPublicParamSetPacker::CParamSetMsgHandler::receive(
    const CMsgPARResetParameterToFactory& message)
{
    CReadParamSet changed;
    m_packer->clearLayers(changed, message.getAppScope());
    if (changed.size() == 0)
    {
        return;
    }
    if (m_owner != nullptr && m_owner->canStore())
    {
        store();
    }
    sendSet(changed);
    if (m_owner != nullptr)
    {
        m_owner->notifySetChanged(changed);
    }
}

void CPublicParamSetPacker::CParamSetMsgHandler::receive(
    const CMsgPARSaveParameterSettings& message)
{
    // Every owner stores its set on this one request: the stores are one group, kept whole.
    save(message.takeStoreGroup());
}

bool CPublicParamSetPacker::CParamSetMsgHandler::save(uint32_t groupId)
{
    if (!m_packer->isModified())
    {
        return true;
    }
    CReadParamSet collected;
    m_packer->commitTempValues(collected);
    m_packer->clearLayer(TEMP, collected);
    // The effective values stay as they were, but the layers moved: what was published last
    // must say so, or a reader of the saved (USER) values, such as the customer settings
    // written to the card, takes the values of the save before.
    if (collected.size() != 0)
    {
        sendSet(collected);
    }
    if (m_owner == nullptr || !m_owner->canStore())
    {
        return true;
    }
    return store(groupId);
}

bool CPublicParamSetPacker::CParamSetMsgHandler::store(uint32_t groupId)
{
    int32_t answer = PLAI::IReceiveDataCB::eFailed;
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
    {
        PLAI::CAccessSynch synch;
        if (groupId != 0)
            persistence->storeObjectInGroup(m_packer->getSerializable(true), groupId, &synch);
        else
            persistence->storeObject(m_packer->getSerializable(true), &synch);
        synch.wait();
        answer = synch.getState();
    }
    if (answer == PLAI::IReceiveDataCB::eDone)
    {
        return true;
    }
    // Whether the failure came before or after the packer was written, the change is not stored.
    m_packer->setModified();
    paramSetMsgHandlerTrace(TCSI::eError, std::string("set ") + m_packer->getName() +
                                              " not stored (answer " + std::to_string(answer) +
                                              ")");
    return false;
}

} // namespace PARI
