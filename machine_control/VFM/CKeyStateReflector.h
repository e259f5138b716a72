// The state of one key of one virtual function inside a key code handler: whether the key is
// down, and whether the key's last event reached it (touched, for the arbitration of its
// registry). Every event it takes goes on to its delegator. Owned by its delegator; on the
// handler's thread.
#pragma once

#include "machine_control/VFM/CKeyStateReflectorRegistry.h"

#include <cstdint>

namespace VFM
{

class CKeyCodeHandler;
class CKeyCodeMapEntry;
class CVirtualFunctionDelegator;

class CKeyStateReflector
{
public:
    // A null delegator or entry is a broken invariant.
    CKeyStateReflector(CVirtualFunctionDelegator* delegator, uint16_t keyCode,
                       const CKeyCodeMapEntry* entry);
    virtual ~CKeyStateReflector() = default;
    CKeyStateReflector(const CKeyStateReflector&) = delete;
    CKeyStateReflector& operator=(const CKeyStateReflector&) = delete;

    // Adds itself to the registry of its key, made (and its key subscribed) when there is none;
    // false when it was there already.
    bool registerWith(KeyRegistries& registries, CKeyCodeHandler& handler);
    // Takes itself out of the registry of its key; false when it was not there.
    bool unregisterFrom(KeyRegistries& registries);

    virtual void keyPressed(uint16_t keyCode);
    virtual void keyReleased(uint16_t keyCode);

    bool isPressed() const { return m_pressed; }
    bool isTouched() const { return m_touched; }
    void setTouched(bool touched) { m_touched = touched; }
    uint16_t getKeyCode() const { return m_keyCode; }
    const CKeyCodeMapEntry& getEntry() const { return *m_entry; }

private:
    bool m_touched = false;
    const CKeyCodeMapEntry* m_entry;
    uint16_t m_keyCode;
    bool m_pressed = false;
    CVirtualFunctionDelegator* m_delegator;
};

} // namespace VFM
