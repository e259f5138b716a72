// The reflectors of one key inside a key code handler, and the arbitration between the
// functions that share the key.
//
// A key event goes first to every reflector of priority 0, in the order they were added. The
// reflectors of a higher priority then compete: the first added wins; each later one that names a
// winner in its "XOR_Functions" conflicts with it and takes its place when its priority is
// higher (with equal priority the earlier stays); one that conflicts with nobody wins too. Only
// the newcomer's list counts. Each winner gets the event once.
//
// Made on the first registration of a reflector for its key, it subscribes the handler to the
// key at the key input and keeps the subscription until the handler deletes it. A key of the
// calibration or service chord (virtual functions 28 and 29) that is already down is delivered
// at once; every other key counts as released until its next press. On the handler's thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace VFM
{

class CKeyCodeHandler;
class CKeyStateReflector;
class CKeyStateReflectorRegistry;

// A handler's registries by key code.
using KeyRegistries = std::map<uint16_t, std::unique_ptr<CKeyStateReflectorRegistry>>;

class CKeyStateReflectorRegistry
{
public:
    // The virtual functions whose keys are delivered at once when they are down.
    static constexpr uint16_t CALIBRATION_FUNCTION = 28;
    static constexpr uint16_t SERVICE_FUNCTION = 29;

    CKeyStateReflectorRegistry(uint16_t keyCode, CKeyCodeHandler& handler);
    virtual ~CKeyStateReflectorRegistry();
    CKeyStateReflectorRegistry(const CKeyStateReflectorRegistry&) = delete;
    CKeyStateReflectorRegistry& operator=(const CKeyStateReflectorRegistry&) = delete;

    // A null reflector is a broken invariant. add: false when it is there already; remove: false
    // when it is not there.
    bool add(CKeyStateReflector* reflector);
    bool remove(CKeyStateReflector* reflector);

    virtual void keyPressed(uint16_t keyCode);
    virtual void keyReleased(uint16_t keyCode);

    size_t getReflectorCount() const { return m_plain.size() + m_prioritised.size(); }

private:
    template <class Deliver> void dispatch(Deliver deliver);
    std::vector<CKeyStateReflector*>& listOf(const CKeyStateReflector& reflector);

    uint16_t m_keyCode;
    CKeyCodeHandler& m_handler;
    std::vector<CKeyStateReflector*> m_plain;
    std::vector<CKeyStateReflector*> m_prioritised;
};

} // namespace VFM
