// What a condition item sensor tells its check object, on the CCV thread.
#pragma once

namespace CCV
{

class CConditionSensorCB
{
public:
    virtual ~CConditionSensorCB() = default;
    virtual void onUserCancelled() = 0;
    virtual void onFulfilled() = 0;
    virtual void onViolated() = 0;
};

} // namespace CCV
