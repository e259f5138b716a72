// A counted pointer to a step token: copying adds a reference, destroying or overwriting one
// releases it. A step completes when its last pointer goes; see CStepToken.
#pragma once

#include "runtime/SYMI/CStepToken.h"

namespace SYMI
{

class CStepTokenPtr
{
public:
    CStepTokenPtr() = default;
    CStepTokenPtr(CStepToken* token);
    CStepTokenPtr(const CStepTokenPtr& other);
    ~CStepTokenPtr();

    CStepTokenPtr& operator=(CStepToken* token);
    CStepTokenPtr& operator=(const CStepTokenPtr& other);

    // Callers mark the step failed through it: ptr.get()->fail().
    CStepToken* get() const { return m_token; }
    bool isNull() const { return m_token == nullptr; }

private:
    CStepToken* m_token = nullptr;
};

} // namespace SYMI
