#include "ui_framework/UIF/IUIFBitmapCB.h"

#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace UIF
{

namespace
{
using Registration = std::pair<IUIFBitmapCB*, IUIFBitmapProvider*>;

std::vector<Registration>& registrations()
{
    static std::vector<Registration>* list = new std::vector<Registration>();
    return *list;
}

template <class Predicate> void dropPairs(Predicate predicate)
{
    std::vector<Registration>& list = registrations();
    list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}
} // namespace

IUIFBitmapCB::~IUIFBitmapCB()
{
    dropPairs([this](const Registration& r) { return r.first == this; });
}

void IUIFBitmapCB::bitmapChanged(IUIFBitmapProvider*) {}

void IUIFBitmapCB::registerProvider(IUIFBitmapProvider* provider)
{
    if (!provider || !provider->isAnimated())
        return;
    m_registered = true;
    std::vector<Registration>& list = registrations();
    const Registration pair(this, provider);
    if (std::find(list.begin(), list.end(), pair) != list.end())
        return;
    list.push_back(pair);
    provider->startAnimation(this);
}

void IUIFBitmapCB::toggleAnimations(IUIFBitmapProvider* provider)
{
    if (!m_registered)
        return;
    // A provider may change the list while it runs: work on the pairs as they are now.
    const std::vector<Registration> list = registrations();
    for (const Registration& r : list)
        if (r.first == this && (!provider || r.second == provider))
            r.second->toggleAnimation(this);
}

void IUIFBitmapCB::seekAnimations(IUIFBitmapProvider* provider, bool relative, int amount)
{
    if (!m_registered)
        return;
    const std::vector<Registration> list = registrations();
    for (const Registration& r : list)
        if (r.first == this && (!provider || r.second == provider))
            r.second->seekAnimation(this, relative, amount);
}

void IUIFBitmapCB::unregister(IUIFBitmapProvider* provider)
{
    if (!m_registered)
        return;
    dropPairs([this, provider](const Registration& r) {
        return r.first == this && (!provider || r.second == provider);
    });
    if (!provider)
        m_registered = false;
}

bool IUIFBitmapCB::notifyProvider(IUIFBitmapProvider* provider)
{
    // A widget told may hide itself and drop its pairs: tell the callbacks registered now, as
    // long as they still are.
    const std::vector<Registration> list = registrations();
    bool any = false;
    for (const Registration& r : list)
    {
        if (r.second != provider)
            continue;
        const std::vector<Registration>& now = registrations();
        if (std::find(now.begin(), now.end(), r) == now.end())
            continue;
        any = true;
        r.first->bitmapChanged(provider);
    }
    return any;
}

void IUIFBitmapCB::unregisterProvider(IUIFBitmapProvider* provider)
{
    dropPairs([provider](const Registration& r) { return r.second == provider; });
}

bool IUIFBitmapCB::isRegisteredProvider(IUIFBitmapProvider* provider)
{
    const std::vector<Registration>& list = registrations();
    return std::any_of(list.begin(), list.end(),
                       [provider](const Registration& r) { return r.second == provider; });
}

std::size_t IUIFBitmapCB::getRegistrationCount()
{
    return registrations().size();
}

} // namespace UIF
