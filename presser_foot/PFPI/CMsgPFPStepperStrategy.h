// Names the ramp strategy the presser foot stepper takes for its moves from now on; a name its
// strategy tree does not hold takes "Default". No component sends it; a script makes it by
// class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>
#include <utility>

namespace PFPI
{

class CMsgPFPStepperStrategy : public MSGI::TMessage<CMsgPFPStepperStrategy>
{
    MSGI_MESSAGE(CMsgPFPStepperStrategy, 8)

public:
    CMsgPFPStepperStrategy() = default;
    explicit CMsgPFPStepperStrategy(std::string strategy) : m_strategy(std::move(strategy)) {}

    const std::string& getStrategy() const { return m_strategy; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Strategy", m_strategy);
    }

private:
    std::string m_strategy;
};

} // namespace PFPI
