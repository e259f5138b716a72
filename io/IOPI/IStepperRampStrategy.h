// A stepper ramp strategy: how a stepper makes a number of steps (the time between steps,
// pauses, the direction, the step divisor and the coil-current tables), as a small serialisable
// object of a strategy tree read from configuration.
//
// One strategy answers two questions. A dry run (no callback) computes how many of the asked
// steps and how much of the time budget a move takes; a real run sends the same step program to
// a sink (IStepperRampCB) that records or plays it. calculate keeps no state between calls, so
// a shared strategy may be run by several threads; the tree itself is read on its owner's
// thread. Strategies are shared through IStepperRampStrategyPtr, whose 16-bit count changes
// only through the operating-system services' atomic operations.
#pragma once

#include "serialisation/SERI/ComplexElement.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace IOPI
{

class IStepperRampStrategyPtr;

class IStepperRampStrategy : public SERI::IComplexType
{
public:
    // The sink of a real run. Blocks do not nest at the sink: enterBlock and leaveBlock count
    // the depth and pass only the outermost block's repeat count on.
    class IStepperRampCB
    {
    public:
        virtual ~IStepperRampCB() = default;
        virtual void endBlock() {}
        // A pause after the last step.
        virtual void waitUs(int32_t /*us*/) {}
        // Reverse the step direction; a sink that cannot is a broken invariant.
        virtual void invertDirection();
        // The following steps up to endBlock are repeated count times (at most 255).
        virtual void beginBlock(int32_t /*count*/) {}
        // Installs a coil-current table (owned by the strategy) under an index.
        virtual void setCurrentTable(const int32_t* /*table*/, uint16_t /*index*/,
                                     IStepperRampStrategy* /*owner*/)
        {
        }
        // One step, followed by that many microseconds.
        virtual void step(uint16_t /*durationUs*/) {}
        virtual void useCurrentTable(uint16_t /*index*/) {}
        // The next step takes this fixed item of the current table.
        virtual void useCurrentTableItem(const uint32_t* /*itemIndex*/) {}
        // 1, 2, 4 or 8 microsteps per step for the following steps.
        virtual void setStepDivisor(uint16_t /*divisor*/) {}

        void enterBlock(int32_t count);
        // Below depth 0 is a broken invariant.
        void leaveBlock();
        int getBlockDepth() const { return m_blockDepth; }

    protected:
        void resetBlockDepth() { m_blockDepth = 0; }

    private:
        int m_blockDepth = 0;
    };

    IStepperRampStrategy() = default;
    ~IStepperRampStrategy() override;
    IStepperRampStrategy(const IStepperRampStrategy&) = delete;
    IStepperRampStrategy& operator=(const IStepperRampStrategy&) = delete;

    // Reads the attributes, then binds the references of the tree under this object. The
    // outermost strategy read checks the tree: a refused tree fails the stream (format error)
    // with a trace in "IOP" naming strategy, attribute, value and limit, its references unbound;
    // so are those of a tree whose stream failed.
    void read(SERI::IInputStreamer& streamer) override;
    void write(SERI::IOutputStreamer& streamer) override;
    // Declares "StrategyName"; subclasses declare theirs after it.
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // steps: still to make, lowered by the steps made (raised by steps the other way); time:
    // the budget in microseconds, lowered by step durations and pauses (may go negative). A
    // null callback is a dry run.
    virtual void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) = 0;
    // The steps the strategy reserves for itself as a child of a composite.
    virtual int32_t getStepCount() = 0;
    // Binds name references to strategies of the tree under root.
    virtual void resolveReferences(IStepperRampStrategy* /*root*/) {}
    // This strategy when its name matches (an empty name matches none), else null; composites
    // search their children. A strategy is found only while a counted pointer holds it.
    virtual IStepperRampStrategyPtr findByName(const std::string& name);
    // The strategies this one runs: children and bound references (cycle check, unbinding).
    virtual void getLinks(std::vector<IStepperRampStrategy*>& /*links*/) {}
    // Drops the references bound by name, in the whole tree below.
    virtual void unbindReferences() {}
    // Why the strategy's own settings cannot run, empty when they can.
    virtual std::string checkAttributes() { return {}; }

    // Checks the tree below once after it was read: every strategy's settings, and no strategy
    // reaching itself through children and references. Empty when the tree can run; a tree
    // that can run never ends the process on its data.
    std::string validateTree();

    const std::string& getStrategyName() const { return m_strategyName; }
    void setStrategyName(const std::string& name) { m_strategyName = name; }
    bool isReading() const { return m_reading; }

protected:
    // Sends a pause as waits of at most 10000 us.
    static void sendPause(IStepperRampCB& callback, int32_t us);
    // "<class> '<strategy name>': " for the refusals.
    std::string describe() const;

private:
    friend class IStepperRampStrategyPtr;

    bool m_reading = false;
    std::string m_strategyName;
    uint16_t m_objectId = 1;
    uint16_t m_refCount = 0;
};

class IStepperRampStrategyPtr
{
public:
    IStepperRampStrategyPtr() = default;
    IStepperRampStrategyPtr(IStepperRampStrategy* strategy);
    IStepperRampStrategyPtr(const IStepperRampStrategyPtr& other);
    ~IStepperRampStrategyPtr();

    IStepperRampStrategyPtr& operator=(const IStepperRampStrategyPtr& other);
    IStepperRampStrategyPtr& operator=(IStepperRampStrategy* strategy);
    void reset(IStepperRampStrategy* strategy = nullptr);

    bool isNull() const { return m_strategy == nullptr; }
    IStepperRampStrategy* get() const { return m_strategy; }
    IStepperRampStrategy* operator->() const { return m_strategy; }
    IStepperRampStrategy& operator*() const { return *m_strategy; }

private:
    IStepperRampStrategy* m_strategy = nullptr;
};

} // namespace IOPI

namespace SERI
{
// Strategy collections hold counted pointers: a read creates each element by class name and
// keeps the ramp strategies among them.
template <> struct ComplexElement<IOPI::IStepperRampStrategyPtr>
{
    static constexpr bool valid = true;
    static constexpr bool owning = true;
    using Type = IOPI::IStepperRampStrategy;
    static Type* get(const IOPI::IStepperRampStrategyPtr& element) { return element.get(); }
    static IOPI::IStepperRampStrategyPtr make(Type* object)
    {
        return IOPI::IStepperRampStrategyPtr(object);
    }
};
} // namespace SERI
