// Names the ramp strategy the fabric feed handler takes as its Default from now on; a name its
// strategy tree does not hold takes "Default" itself. No component sends it; a script makes it
// by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>
#include <utility>

namespace FFYI
{

class CMsgFFYStepperStrategy : public MSGI::TMessage<CMsgFFYStepperStrategy>
{
    MSGI_MESSAGE(CMsgFFYStepperStrategy, 8)

public:
    CMsgFFYStepperStrategy() = default;
    explicit CMsgFFYStepperStrategy(std::string strategy) : m_strategy(std::move(strategy)) {}

    const std::string& getStrategy() const { return m_strategy; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Strategy", m_strategy);
    }

private:
    std::string m_strategy;
};

} // namespace FFYI
