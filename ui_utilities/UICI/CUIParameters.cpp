/*
 * Keeps a map from id to adapter in step with the subscriptions: an id is subscribed when its
 * adapter is made and unsubscribed when the adapter is removed. A notification goes from receive
 * to onParameterChanged, which looks up the adapter and compares the new parameter with the held
 * one before handing it on. The two actions are made lazily and work without the map.
 */
#include "ui_utilities/UICI/CUIParameters.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterLayer.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

namespace UICI
{

void CUIParameters::CActionSaveSettings::doExecute(int)
{
    send();
}

void CUIParameters::CActionClearSettings::doExecute(int)
{
    send(static_cast<int32_t>(PARI::TEMP));
}

CUIParameters::CUIParameters() = default;

CUIParameters::~CUIParameters()
{
    // The adapters may outlive the cache. Without the null owner, their destructors would later
    // reach into a map that is gone.
    for (auto& entry : m_adapters)
        entry.second->setOwner(nullptr);
    m_adapters.clear();
    if (m_saveSettingsAction != nullptr)
        m_saveSettingsAction->release();
    if (m_clearSettingsAction != nullptr)
        m_clearSettingsAction->release();
}

CUIParamAdapter* CUIParameters::getParamAdapter(int id)
{
    const auto found = m_adapters.find(id);
    if (found != m_adapters.end())
        return found->second;
    auto* adapter = new CUIParamAdapter(id);
    adapter->setOwner(this);
    subscribe(id, true);
    m_adapters.emplace(id, adapter);
    // Goes straight to the adapter, past the filter, so a new adapter is also told when nothing
    // was published yet and the parameter is empty.
    adapter->onParameterChanged(PARI::CMsgPARParameterChanged::getLastParameter(id));
    return adapter;
}

void CUIParameters::removeParamAdapter(CUIParamAdapter* adapter)
{
    // The id is read from the adapter, so this must run while the adapter can still answer getId.
    const int id = adapter->getId();
    subscribe(id, false);
    m_adapters.erase(id);
}

PARI::CParameterPtr CUIParameters::getParameter(int id) const
{
    return PARI::CMsgPARParameterChanged::getLastParameter(id);
}

void CUIParameters::receive(const PARI::CMsgPARParameterChanged& message)
{
    onParameterChanged(message.getParameter());
}

void CUIParameters::onParameterChanged(PARI::CParameterPtr parameter)
{
    if (parameter.isNull())
        return;
    const int id = parameter->getId();
    const auto found = m_adapters.find(id);
    if (found == m_adapters.end())
        return;
    CUIParamAdapter* adapter = found->second;
    const PARI::CParameterPtr held = adapter->getParameter();
    // An adapter that holds nothing has nothing to compare, so its first real parameter is passed
    // on.
    if (!held.isNull())
    {
        const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
        // One difference is enough to pass: a value still at 3 whose maximum went from 5 to 6
        // reaches the adapter. When all four agree, the adapter keeps the older parameter object.
        const bool same = PARI::CVariant::isEqualAs(parameter->getValue(PARI::TEMP, true),
                                                    held->getValue(PARI::TEMP, true), type) &&
                          PARI::CVariant::isEqualAs(parameter->getValue(PARI::DEFAULT, false),
                                                    held->getValue(PARI::DEFAULT, false), type) &&
                          PARI::CVariant::isEqualAs(parameter->getMax(), held->getMax(), type) &&
                          PARI::CVariant::isEqualAs(parameter->getMin(), held->getMin(), type);
        if (same)
            return;
    }
    adapter->onParameterChanged(parameter);
}

IUIAction* CUIParameters::getClearSettingsAction()
{
    if (m_clearSettingsAction == nullptr)
    {
        m_clearSettingsAction = new CActionClearSettings();
        m_clearSettingsAction->addRef();
    }
    return m_clearSettingsAction;
}

IUIAction* CUIParameters::getSaveSettingsAction()
{
    if (m_saveSettingsAction == nullptr)
    {
        m_saveSettingsAction = new CActionSaveSettings();
        m_saveSettingsAction->addRef();
    }
    return m_saveSettingsAction;
}

} // namespace UICI
