/*
 * Binds a stored parameter set, its message handler and the owner's callbacks into one object. The
 * packer holds the parameters, the handler deals with subscribing, publishing, change requests and
 * storing, and this class decides when they run. A persistent set must be initialised before it
 * subscribes, while a set built from values does so in its constructor. Adapting, vetoing and
 * change notices run through the callback list, and a notice may end in a store.
 */
#include "parameters/PARI/CPublicParamSetPacker.h"

#include "parameters/PARI/CParamSetMsgHandler.h"
#include "parameters/PARI/PARIAssert.h"
#include "persistence/PLAI/IPersistenceMGR.h"

#include <algorithm>

namespace PARI
{

// The handler receives this object before m_callbacks is constructed, so its constructor may keep
// the pointer but must not call back through it.
CPublicParamSetPacker::CPublicParamSetPacker(const std::string& name)
    : m_persistent(true), m_packer(std::make_unique<CParamSetPacker>(name)),
      m_handler(std::make_unique<CParamSetMsgHandler>(m_packer.get(), this))
{
}

CPublicParamSetPacker::CPublicParamSetPacker(const IParameterSet& values)
    : m_persistent(false), m_packer(std::make_unique<CParamSetPacker>(values)),
      m_handler(std::make_unique<CParamSetMsgHandler>(m_packer.get(), this))
{
    m_handler->subscribe();
    m_handler->publish();
}

CPublicParamSetPacker::~CPublicParamSetPacker()
{
    // The handler works on a raw pointer to the packer, so it has to go first.
    m_handler.reset();
    m_packer.reset();
}

bool CPublicParamSetPacker::initialize()
{
    if (!m_persistent)
    {
        PARI_ASSERT(m_persistent);
        return false;
    }
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // A missing persistence manager counts as a failed load; the definition below still fills the
    // set.
    const bool loaded = persistence != nullptr && persistence->loadObject(m_packer.get());
    m_takenFromDefinition.clear();
    for (const CParameterPtr& defined : m_definition)
    {
        // What the set already holds wins. With 3 loaded and 3 and 5 defined, only 5 is added and
        // reported; a second entry for 5 is then skipped as well.
        if (defined.isNull() || m_packer->getSet().contains(defined->getId()))
        {
            continue;
        }
        m_packer->getSet().addParameter(defined);
        m_takenFromDefinition.push_back(defined->getId());
    }
    // Comes after the definition is merged in, so that the ids taken from it are subscribed and
    // published too.
    m_handler->subscribe();
    m_handler->publish();
    return loaded;
}

bool CPublicParamSetPacker::save()
{
    return m_handler->save();
}

void CPublicParamSetPacker::getParameter(CParameterPtr& out, int16_t id) const
{
    m_packer->getParameter(out, id);
}

CParameterHandle CPublicParamSetPacker::getParameter(int16_t id)
{
    return m_packer->getParameter(id);
}

void CPublicParamSetPacker::requestChange(const CParameterPtr& parameter)
{
    m_handler->handleChangeRequest(parameter);
}

void CPublicParamSetPacker::addCallback(CPublicParamSetPackerCB* callback)
{
    if (callback != nullptr &&
        std::find(m_callbacks.begin(), m_callbacks.end(), callback) == m_callbacks.end())
    {
        m_callbacks.push_back(callback);
    }
}

void CPublicParamSetPacker::removeCallback(CPublicParamSetPackerCB* callback)
{
    if (callback != nullptr)
    {
        m_callbacks.erase(std::remove(m_callbacks.begin(), m_callbacks.end(), callback),
                          m_callbacks.end());
    }
}

CParameterPtr CPublicParamSetPacker::adaptParameter(const CParameterPtr& in)
{
    CParameterPtr result = in;
    // An empty result does not end the chain: the next callback gets it as its input. A callback
    // removed during the walk is still called from the copy, so it must live until the walk ends.
    for (CPublicParamSetPackerCB* callback : std::vector<CPublicParamSetPackerCB*>(m_callbacks))
    {
        CParameterPtr out;
        callback->adaptParameter(out, result);
        result = out;
    }
    return result;
}

bool CPublicParamSetPacker::acceptClearParameterLayer(const CParameterPtr& parameter, int layer)
{
    for (CPublicParamSetPackerCB* callback : std::vector<CPublicParamSetPackerCB*>(m_callbacks))
    {
        if (!callback->acceptClearParameterLayer(parameter, layer))
        {
            return false;
        }
    }
    return true;
}

void CPublicParamSetPacker::notifyParameterChanged(const CParameterPtr& parameter)
{
    for (CPublicParamSetPackerCB* callback : std::vector<CPublicParamSetPackerCB*>(m_callbacks))
    {
        callback->parameterChanged(parameter);
    }
    // Stores once, after the last callback has heard of the change.
    if (m_autoSave)
    {
        save();
    }
}

void CPublicParamSetPacker::notifySetChanged(const IParameterSet& changed)
{
    // Callbacks may register or leave while they are told: each walk uses the list of its start.
    for (const CParameterHandle& parameter : changed.snapshot())
    {
        const CParameterPtr current(parameter);
        // The list is copied anew for each parameter, so a callback registered during one
        // parameter hears from the next one on.
        for (CPublicParamSetPackerCB* callback : std::vector<CPublicParamSetPackerCB*>(m_callbacks))
        {
            callback->parameterChanged(current);
        }
    }
    if (m_autoSave)
    {
        save();
    }
}

bool CPublicParamSetPacker::canStore()
{
    for (CPublicParamSetPackerCB* callback : std::vector<CPublicParamSetPackerCB*>(m_callbacks))
    {
        if (!callback->canStore())
        {
            return false;
        }
    }
    // Tested last, so the callbacks are asked even when the set is not persistent.
    return m_persistent;
}

} // namespace PARI
