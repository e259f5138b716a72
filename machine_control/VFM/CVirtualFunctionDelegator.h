// One virtual function inside a key code handler: its key code map entry, one key state reflector
// per key, and the stack of callbacks registered for it (the last registered on top).
//
// The activation rule runs on every event of one of its keys: a function of several keys
// triggers when the event leaves all of them down, a one-key function on the press or on the
// release as its entry says, a function without keys never. When it triggers, the top callback
// alone runs, after the audio feedback was requested with the first key's state. Its reflectors
// are registered with the handler only while the stack holds a callback. A callback unregistered
// out of order is taken out where it stands, so it never runs again. On the handler's thread.
#pragma once

#include "machine_control/VFM/CKeyStateReflectorRegistry.h"
#include "machine_control/VFM/IVirtualFunctionCB.h"

#include <memory>
#include <vector>

namespace VFM
{

class CKeyCodeHandler;
class CKeyCodeMapEntry;
class CKeyStateReflector;

class CVirtualFunctionDelegator : public IVirtualFunctionCB
{
public:
    // A null entry is a broken invariant.
    CVirtualFunctionDelegator(const CKeyCodeMapEntry* entry, KeyRegistries& registries,
                              CKeyCodeHandler& handler);
    ~CVirtualFunctionDelegator() override;

    // Pushes the callback; the first one registers the reflectors with the handler.
    void addCallback(IVirtualFunctionCB* callback);
    // Takes the callback out (the topmost time it stands on the stack); when that empties the
    // stack, unregisters the reflectors. False when a reflector was missing from its registry.
    bool removeCallback(IVirtualFunctionCB* callback);

    // The activation rule: called by the reflectors on every event of one of the keys.
    void onVirtualFunctionCalled() override;
    int getFunctionState() const override { return 0; }
    void setFunctionState(int) override {}

    const CKeyCodeMapEntry& getEntry() const { return *m_entry; }
    IVirtualFunctionCB* getTopCallback() const;
    size_t getCallbackCount() const { return m_callbacks.size(); }

private:
    bool activationRuleHolds() const;

    const CKeyCodeMapEntry* m_entry;
    KeyRegistries& m_registries;
    CKeyCodeHandler& m_handler;
    std::vector<std::unique_ptr<CKeyStateReflector>> m_reflectors;
    std::vector<IVirtualFunctionCB*> m_callbacks;
};

} // namespace VFM
