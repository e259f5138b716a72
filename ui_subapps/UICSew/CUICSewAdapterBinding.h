// The parameter adapters a sewing thing model observes. In createThings the model binds them
// from the sub-application's cache in its fixed order, taking one reference on each and
// registering itself as their observer; in terminate it lets them go in the same order. A model
// asks for an adapter by id and gets null while it is not bound. Window thread.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace UIF
{
class CUIFModelCB;
}

namespace UICI
{
class CUIParamAdapter;
class CUIParameters;
} // namespace UICI

namespace UICSew
{

class CUICSewAdapterBinding
{
public:
    CUICSewAdapterBinding() = default;
    // Lets go of adapters still bound (a model deleted without terminate).
    ~CUICSewAdapterBinding();
    CUICSewAdapterBinding(const CUICSewAdapterBinding&) = delete;
    CUICSewAdapterBinding& operator=(const CUICSewAdapterBinding&) = delete;

    // Fetches the adapters of the ids in order, each with one reference and observer.
    void bind(UICI::CUIParameters& parameters, UIF::CUIFModelCB* observer,
              std::initializer_list<int> ids);
    // Removes the observer from each adapter and releases it.
    void unbind();
    // The adapter of the id, or null while it is not bound.
    UICI::CUIParamAdapter* get(int id) const;

private:
    UIF::CUIFModelCB* m_observer = nullptr;
    std::vector<std::pair<int, UICI::CUIParamAdapter*>> m_adapters;
};

} // namespace UICSew
