/*
 * Holds the adapters a model observes as id and pointer pairs, filled by bind, searched by get and
 * emptied by unbind.
 */
#include "ui_subapps/UICSew/CUICSewAdapterBinding.h"

#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/CUIParameters.h"

namespace UICSew
{

CUICSewAdapterBinding::~CUICSewAdapterBinding()
{
    unbind();
}

void CUICSewAdapterBinding::bind(UICI::CUIParameters& parameters, UIF::CUIFModelCB* observer,
                                 std::initializer_list<int> ids)
{
    m_observer = observer;
    for (int id : ids)
    {
        UICI::CUIParamAdapter* adapter = parameters.getParamAdapter(id);
        adapter->addRef();
        adapter->addObserver(observer);
        m_adapters.emplace_back(id, adapter);
    }
}

void CUICSewAdapterBinding::unbind()
{
    for (auto& [id, adapter] : m_adapters)
    {
        // The observer goes before the reference, since release() may end the adapter.
        adapter->removeObserver(m_observer);
        adapter->release();
    }
    // With the list empty, a second unbind, such as the destructor's after terminate, does
    // nothing.
    m_adapters.clear();
}

UICI::CUIParamAdapter* CUICSewAdapterBinding::get(int id) const
{
    for (const auto& [boundId, adapter] : m_adapters)
    {
        if (boundId == id)
            return adapter;
    }
    return nullptr;
}

} // namespace UICSew
