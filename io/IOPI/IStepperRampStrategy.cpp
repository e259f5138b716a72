#include "io/IOPI/IStepperRampStrategy.h"

#include "io/IOPI/IOPTraceZone.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <map>
#include <utility>
#include <vector>

namespace IOPI
{

void IStepperRampStrategy::IStepperRampCB::invertDirection()
{
    TCSI_FAIL("ramp sink cannot invert the direction");
}

void IStepperRampStrategy::IStepperRampCB::enterBlock(int32_t count)
{
    if (m_blockDepth++ == 0)
        beginBlock(count);
}

void IStepperRampStrategy::IStepperRampCB::leaveBlock()
{
    --m_blockDepth;
    TCSI_ASSERT_TEXT(m_blockDepth >= 0, "ramp block left more often than entered");
    if (m_blockDepth == 0)
        endBlock();
}

IStepperRampStrategy::~IStepperRampStrategy() = default;

namespace
{
// Nesting of strategy reads on this thread: the outermost read checks the whole tree.
thread_local int t_readDepth = 0;
} // namespace

void IStepperRampStrategy::read(SERI::IInputStreamer& streamer)
{
    m_reading = true;
    ++t_readDepth;
    SERI::IComplexType::read(streamer);
    resolveReferences(this);
    --t_readDepth;
    if (t_readDepth != 0)
        return;
    if (!streamer.isOk())
    {
        // A tree read in part may have bound a reference back into itself: dropped, or the
        // counted pointers of that cycle would keep the tree alive for ever.
        unbindReferences();
        return;
    }
    const std::string refusal = validateTree();
    if (refusal.empty())
        return;
    unbindReferences();
    traceIOP(TCSI::eError, "ramp strategy tree refused: " + refusal);
    SERI::reportFormatError(-1, refusal.c_str());
    streamer.setState(SERI::IStreamer::eBadFormat);
}

std::string IStepperRampStrategy::describe() const
{
    return std::string(getName()) + " '" + m_strategyName + "': ";
}

std::string IStepperRampStrategy::validateTree()
{
    // Depth first over children and references; a strategy met again while it is still on
    // the path is a cycle, which would run for ever.
    std::map<IStepperRampStrategy*, bool> done; // false: on the path
    std::vector<std::pair<IStepperRampStrategy*, size_t>> path;
    std::vector<std::vector<IStepperRampStrategy*>> links;
    auto visit = [&](IStepperRampStrategy* strategy) -> std::string {
        auto [it, fresh] = done.try_emplace(strategy, false);
        if (!fresh)
            return it->second ? std::string()
                              : strategy->describe() + "runs itself through its references";
        std::string own = strategy->checkAttributes();
        if (!own.empty())
            return strategy->describe() + own;
        path.emplace_back(strategy, 0);
        links.emplace_back();
        strategy->getLinks(links.back());
        return {};
    };
    std::string refusal = visit(this);
    while (refusal.empty() && !path.empty())
    {
        auto& [strategy, next] = path.back();
        if (next < links.back().size())
        {
            IStepperRampStrategy* link = links.back()[next++];
            if (link != nullptr)
                refusal = visit(link);
            continue;
        }
        done[strategy] = true;
        path.pop_back();
        links.pop_back();
    }
    return refusal;
}

void IStepperRampStrategy::write(SERI::IOutputStreamer& streamer)
{
    m_reading = false;
    SERI::IComplexType::write(streamer);
}

void IStepperRampStrategy::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "StrategyName", m_strategyName);
}

IStepperRampStrategyPtr IStepperRampStrategy::findByName(const std::string& name)
{
    // An empty name names no strategy (nameless composites and roots are not found by it).
    return !name.empty() && name == m_strategyName ? IStepperRampStrategyPtr(this)
                                                   : IStepperRampStrategyPtr();
}

void IStepperRampStrategy::sendPause(IStepperRampCB& callback, int32_t us)
{
    while (us > 10000)
    {
        callback.waitUs(10000);
        us -= 10000;
    }
    callback.waitUs(us);
}

IStepperRampStrategyPtr::IStepperRampStrategyPtr(IStepperRampStrategy* strategy)
    : m_strategy(strategy)
{
    if (m_strategy != nullptr)
        OSSI::interlockedIncrement(m_strategy->m_refCount);
}

IStepperRampStrategyPtr::IStepperRampStrategyPtr(const IStepperRampStrategyPtr& other)
    : IStepperRampStrategyPtr(other.m_strategy)
{
}

IStepperRampStrategyPtr::~IStepperRampStrategyPtr()
{
    reset();
}

IStepperRampStrategyPtr& IStepperRampStrategyPtr::operator=(const IStepperRampStrategyPtr& other)
{
    reset(other.m_strategy);
    return *this;
}

IStepperRampStrategyPtr& IStepperRampStrategyPtr::operator=(IStepperRampStrategy* strategy)
{
    reset(strategy);
    return *this;
}

void IStepperRampStrategyPtr::reset(IStepperRampStrategy* strategy)
{
    // The new reference first: assigning a pointer to the strategy it already holds keeps it.
    if (strategy != nullptr)
        OSSI::interlockedIncrement(strategy->m_refCount);
    IStepperRampStrategy* old = m_strategy;
    m_strategy = strategy;
    if (old != nullptr && OSSI::interlockedDecrement(old->m_refCount) == 0)
        delete old;
}

} // namespace IOPI
