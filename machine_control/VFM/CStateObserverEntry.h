// A key code handler's record of one state observer: the codes that turn its state on (enter
// codes) and off (exit codes), and the state itself, so the observer hears each change once: a
// second "on" without an "off" in between, or the reverse, reaches it no more. On the handler's
// thread; the handler keeps it until it is deleted itself.
#pragma once

#include "machine_control/VFM/IStateObserver.h"

#include <vector>

namespace VFM
{

class CStateObserverEntry : public IStateObserver
{
public:
    // A null observer is a broken invariant.
    explicit CStateObserverEntry(IStateObserver* observer);

    // Append the code when it is new to its list; true when appended.
    bool addEnterCode(int code);
    bool addExitCode(int code);

    void onStateOn(int code) override;
    void onStateOff(int code) override;

    bool isOn() const { return m_on; }
    IStateObserver* getObserver() const { return m_observer; }

private:
    static bool addCode(std::vector<int>& codes, int code);

    bool m_on = false;
    IStateObserver* m_observer;
    std::vector<int> m_enterCodes;
    std::vector<int> m_exitCodes;
};

} // namespace VFM
