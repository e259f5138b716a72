// The part of a widget (or an HTML image) that animated bitmap providers notify when their frame
// changes. Registrations are pairs (callback, provider) in one program-wide ordered list: made
// when the widget draws an animated bitmap, dropped when it is hidden or goes, or when the
// provider unloads. The list holds plain pointers; a callback unregisters itself in its
// destructor. Window thread only: the list is not locked.
#pragma once

#include <cstddef>

namespace UIF
{

class IUIFBitmapProvider;

class IUIFBitmapCB
{
public:
    IUIFBitmapCB() = default;
    // Drops every registration of this callback.
    virtual ~IUIFBitmapCB();
    IUIFBitmapCB(const IUIFBitmapCB&) = delete;
    IUIFBitmapCB& operator=(const IUIFBitmapCB&) = delete;

    // The provider's frame changed; nothing here (the widget base repaints).
    virtual void bitmapChanged(IUIFBitmapProvider* provider);

    // Only for an animated provider: marks this callback registered and, unless the pair is
    // there already, appends it and starts the provider's animation for this callback.
    void registerProvider(IUIFBitmapProvider* provider);
    // While registered: toggles or seeks the animations of this callback's pairs (only the given
    // provider's, when one is given).
    void toggleAnimations(IUIFBitmapProvider* provider);
    void seekAnimations(IUIFBitmapProvider* provider, bool relative, int amount);
    // While registered: drops this callback's pairs (only the given provider's, when one is
    // given); with none, the callback is no longer registered.
    void unregister(IUIFBitmapProvider* provider);
    bool isRegistered() const { return m_registered; }

    // Tells the callback of every pair of the provider, in list order; whether there was one.
    static bool notifyProvider(IUIFBitmapProvider* provider);
    // Drops every pair of the provider (a provider that unloads its frames).
    static void unregisterProvider(IUIFBitmapProvider* provider);
    static bool isRegisteredProvider(IUIFBitmapProvider* provider);
    // The number of pairs in the list (tests).
    static std::size_t getRegistrationCount();

private:
    bool m_registered = false;
};

} // namespace UIF
