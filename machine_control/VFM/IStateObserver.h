// The observer of an on/off state that two virtual functions drive: one function turns it on,
// the other off. Registered with a key code handler (registerStateObserver), it is called on the
// handler's thread with the code of the function that changed the state, once per change.
#pragma once

namespace VFM
{

class IStateObserver
{
public:
    virtual ~IStateObserver() = default;
    virtual void onStateOn(int code) = 0;
    virtual void onStateOff(int code) = 0;
};

} // namespace VFM
