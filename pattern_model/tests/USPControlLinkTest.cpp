/*
 * Pins down how control links pass changes and values on. A link wraps one parameter: notify()
 * hands that parameter's id to the registered observers, and evaluate() reads the parameter's
 * effective value. The tests write to the parameter through its own handle and then look at the
 * link, so they cover the path from parameter to link to observer or caller. Clones and linking
 * operations add a second route to the same parameter. Observers are registered as plain pointers,
 * so each test declares them before the link and the link goes first at the end of the scope.
 */
#include "pattern_model/tests/USPTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CLinkingOperation.h"
#include "pattern_model/USP/CMachineControlLink.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <gmock/gmock.h>

#include <functional>

using namespace USPTest;
using USP::IOperandPtr;

namespace
{

class ControlLinkTest : public ModelTest
{
};

// Writes "name:id" into a shared log and may run an action while it is told.
class CRecordingObserver : public USP::IControlLinkObserver
{
public:
    CRecordingObserver(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log)
    {
    }
    void controlLinkChanged(int parameterId) override
    {
        // The entry is written before the action runs, so an observer that removes itself or drops
        // the link has still left its trace.
        m_log.push_back(m_name + ":" + std::to_string(parameterId));
        if (onChange)
        {
            onChange();
        }
    }
    // Empty unless a test sets it. Tests assign it after construction because the action usually
    // needs the link, which is created later than the observer.
    std::function<void()> onChange;

private:
    std::string m_name;
    // Held by reference, so the log must outlive the observer. Several observers write to one log,
    // which makes the order between them visible.
    std::vector<std::string>& m_log;
};

TEST_F(ControlLinkTest, ObserversAreToldInRegistrationOrderOnceEach)
{
    std::vector<std::string> log;
    CRecordingObserver a("A", log), b("B", log), c("C", log);
    IOperandPtr link(new USP::CControlLink(makeParameter(PARI::SEW_MAX_SPEED, 800)));
    link->addControlLinkObserver(&a);
    link->addControlLinkObserver(&b);
    link->addControlLinkObserver(&c);
    link->notify();
    // The number after the colon is the id of the link's parameter; SEW_MAX_SPEED has id 1.
    EXPECT_THAT(log, testing::ElementsAre("A:1", "B:1", "C:1"));

    log.clear();
    // Adding a registered observer again moves it to the end instead of listing it twice: A, B, C
    // becomes B, C, A. Removing B then leaves C, A, and the second removal of B finds nothing and
    // changes nothing.
    link->addControlLinkObserver(&a);
    link->removeControlLinkObserver(&b);
    link->removeControlLinkObserver(&b);
    link->notify();
    EXPECT_THAT(log, testing::ElementsAre("C:1", "A:1"));

    log.clear();
    link->removeAllControlLinkObservers();
    link->notify();
    // A link without a parameter has no id to report, yet notify() must still return normally.
    IOperandPtr(new USP::CControlLink())->notify();
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlLinkTest, AnObserverMayRemoveItselfAndOthersWhileBeingTold)
{
    std::vector<std::string> log;
    CRecordingObserver a("A", log), b("B", log), c("C", log);
    IOperandPtr link(new USP::CControlLink(makeParameter(PARI::SEW_MAX_SPEED, 800)));
    link->addControlLinkObserver(&a);
    link->addControlLinkObserver(&b);
    link->addControlLinkObserver(&c);
    // A's action changes the list while the link is walking it. It takes out the entry being told
    // and the one that comes next, so B stays silent although it was registered when notify()
    // began, and C must not be skipped.
    a.onChange = [&] {
        link->removeControlLinkObserver(&a);
        link->removeControlLinkObserver(&b);
    };
    link->notify();
    EXPECT_THAT(log, testing::ElementsAre("A:1", "C:1"));
    EXPECT_EQ(static_cast<USP::CControlLink*>(link.get())->getObservers().size(), 1U);

    // The last holder lets go of the link from inside the notification.
    log.clear();
    // The lambda captures link by reference. A captured copy would be another holder and keep the
    // object alive, and the case would no longer be tested.
    c.onChange = [&] { link = IOperandPtr(); };
    // The call goes through a plain pointer because the callback empties the handle. notify()
    // itself has to keep the object alive until it returns, as nobody else holds it by then.
    USP::IOperand* raw = link.get();
    raw->notify();
    EXPECT_THAT(log, testing::ElementsAre("C:1"));
    EXPECT_TRUE(link.isNull());
}

TEST_F(ControlLinkTest, EvaluateGivesTheEffectiveValueCutToFiveDecimals)
{
    PARI::CParameterHandle tension = makeParameter(PARI::SEW_THREAD_TENSION, 0.5, -10, 10);
    IOperandPtr link(new USP::CControlLink(tension));
    double value = -1.0;
    EXPECT_TRUE(link->evaluate(&value));
    EXPECT_DOUBLE_EQ(value, 0.5);
    tension->setTempFloat(0.1234567F);
    EXPECT_TRUE(link->evaluate(&value));
    // The digits after the fifth are cut off, not rounded: 0.1234567 gives 0.12345, where rounding
    // would give 0.12346.
    EXPECT_DOUBLE_EQ(value, 0.12345);

    IOperandPtr empty(new USP::CControlLink());
    // Starting from -1.0 proves that a failed evaluation still writes its result: it returns false
    // and sets the value to 0.0.
    value = -1.0;
    EXPECT_FALSE(empty->evaluate(&value));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(empty->isValid());
    double childValue = -1.0;
    IOperandPtr operation(new CTestOperand(1));
    operation->addOperand(empty);
    // Read as an operand of another operation, the empty link counts as 0.0 and the call succeeds,
    // although the link's own evaluate() returns false.
    EXPECT_TRUE(operation->evaluateOperand(0, childValue));
    EXPECT_EQ(childValue, 0.0);
}

// A link keeps its last reading while no parameter value changes: every way a value, a limit
// or the link's parameter may change must show in the next reading, each read once before the
// change so that a kept reading is what the change has to replace.
TEST_F(ControlLinkTest, EvaluateFollowsEveryChangeOfItsParameter)
{
    PARI::CParameterHandle tension = makeParameter(PARI::SEW_THREAD_TENSION, 1.0, -10, 10);
    PARI::CParameterHandle other = makeParameter(PARI::SEW_THREAD_TENSION, 7.0, -10, 10);
    IOperandPtr link(new USP::CControlLink(tension));
    // The steps build on each other and must stay in this order. The temporary value goes to 2.0
    // and then 3.0, a dynamic maximum of 2.5 holds it down to 2.5, and clearing that maximum
    // brings 3.0 back. Clearing the temporary layer uncovers the default 1.0, which the user value
    // 4.0 then covers. The in-place step writes through the variant and calls no setter of the
    // parameter, so a link that watched just the setters would miss it.
    struct Step
    {
        const char* change;
        std::function<void()> apply;
        double expected;
    } steps[] = {
        {"temporary value", [&] { tension->setTempFloat(2.0F); }, 2.0},
        {"stored variant assigned in place", [&] { *tension->getValue(PARI::TEMP, false) = 3.0F; },
         3.0},
        {"dynamic maximum below the value",
         [&] { tension->setDynamicMax(new PARI::CVariant(2.5F)); }, 2.5},
        {"dynamic maximum cleared", [&] { tension->clearDynamicMax(); }, 3.0},
        {"temporary layer cleared", [&] { tension->clearLayer(PARI::TEMP); }, 1.0},
        {"user value", [&] { tension->setUserFloat(4.0F); }, 4.0},
        {"copied from another parameter", [&] { *tension = *other; }, 7.0},
        {"other parameter",
         [&] { link->setParameter(makeParameter(PARI::SEW_THREAD_TENSION, 5.0, -10, 10)); }, 5.0},
    };
    double value = 0.0;
    for (const Step& step : steps)
    {
        ASSERT_TRUE(link->evaluate(&value));
        step.apply();
        EXPECT_TRUE(link->evaluate(&value)) << step.change;
        EXPECT_EQ(value, step.expected) << step.change;
    }

    // A new link, wherever it is made, reads its own parameter.
    for (double expected : {8.0, 9.0})
    {
        // The new link is built before the old one is released, so the link for 9.0 may be given
        // the memory freed in the first round. A reading remembered by address would then be a
        // stale one.
        link = IOperandPtr(
            new USP::CControlLink(makeParameter(PARI::SEW_THREAD_TENSION, expected, -10, 10)));
        EXPECT_TRUE(link->evaluate(&value));
        EXPECT_EQ(value, expected);
    }
}

TEST_F(ControlLinkTest, ACloneSharesTheParameterButNotTheObservers)
{
    std::vector<std::string> log;
    CRecordingObserver a("A", log);
    PARI::CParameterHandle speed = makeParameter(PARI::SEW_MAX_SPEED, 800, 100, 2000);
    IOperandPtr link(new USP::CControlLink(speed));
    link->addControlLinkObserver(&a);
    // The id is set before cloning to show that it is not carried over: the copy starts with 0.
    link->setObjectId(7);
    IOperandPtr copy = link->clone();
    EXPECT_EQ(copy->getObjectId(), 0);
    EXPECT_EQ(copy->getParameter().get(), speed.get());
    copy->notify();
    EXPECT_TRUE(log.empty());

    // The write goes through the original's parameter and the read through the copy, which works
    // because both hold the same parameter object. 1200 lies inside the limits 100 to 2000, so it
    // comes back unchanged.
    link->getParameter()->setTempLong(1200);
    double value = 0.0;
    copy->evaluate(&value);
    EXPECT_EQ(value, 1200.0);

    IOperandPtr machine(new USP::CMachineControlLink(speed));
    // Cloning through the base handle must keep the derived type, so type and name are asked of
    // the copy.
    IOperandPtr machineCopy = machine->clone();
    EXPECT_EQ(machineCopy->getOperationType(), USP::OT_MACHINE_CONTROL_LINK);
    EXPECT_STREQ(machineCopy->getName(), "MachineControlOperation");
    EXPECT_EQ(machine->getDescription(),
              "returns the current value of a machine default parameter");
    EXPECT_EQ(link->getDescription(), "...default operand description...");
}

TEST_F(ControlLinkTest, LinkingOperationFollowsItsSharedOperand)
{
    IOperandPtr unlinked(new USP::CLinkingOperation());
    double value = 3.0;
    EXPECT_FALSE(unlinked->isValid());
    EXPECT_FALSE(unlinked->evaluate(&value));
    EXPECT_EQ(unlinked->getOperandCount(), 0U);

    PARI::CParameterHandle tension = makeParameter(PARI::SEW_THREAD_TENSION, 2.0, -10, 10);
    IOperandPtr target(new USP::CControlLink(tension));
    IOperandPtr linking(new USP::CLinkingOperation(target));
    // The clone points to the same target operand and does not clone it. A new value therefore
    // travels from the parameter through the target to both operations.
    IOperandPtr copy = linking->clone();
    EXPECT_EQ(static_cast<USP::CLinkingOperation*>(copy.get())->getLinkedOperand().get(),
              target.get());
    tension->setTempFloat(4.0F);
    EXPECT_TRUE(copy->evaluate(&value));
    EXPECT_EQ(value, 4.0);
    EXPECT_EQ(linking->getDescription(), "returns the value of another linked operand");
    // Value requests are forwarded to the target, but getParameter() is not, even though the
    // target has a parameter. The process ends with a message, so the check runs as a death test.
    EXPECT_DEATH(linking->getParameter(),
                 "IOperand\\.cpp:[0-9]+\\) operation not supported by this operand");
}

TEST_F(ControlLinkTest, LinksHaveNoStoredForm)
{
    IOperandPtr link(new USP::CControlLink(makeParameter(PARI::SEW_MAX_SPEED, 800)));
    const std::string data = "<ControlOperation/>";
    SERI::CStringBufferReader reader(data.data(), static_cast<int>(data.size()));
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    // Reading fails softly: the streamer goes into the bad format state and the caller carries on.
    // Writing, tested below, ends the process.
    link->read(streamer);
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eBadFormat);
    EXPECT_FALSE(streamer.isOk());

    IOperandPtr machine(new USP::CMachineControlLink());
    // The first streamer is already in its error state, so the machine link gets a reader and
    // streamer of its own; otherwise the old error could pass for the new one.
    SERI::CStringBufferReader again(data.data(), static_cast<int>(data.size()));
    SERI::CXML2ObjStreamer machineStreamer(&again, nullptr);
    machine->read(machineStreamer);
    EXPECT_EQ(machineStreamer.getState(), SERI::IStreamer::eBadFormat);

    EXPECT_DEATH(
        {
            std::string text;
            SERI::CStringBufferWriter writer(&text);
            SERI::CObj2XMLStreamer out(&writer, nullptr);
            out.stream(*link);
        },
        "CControlLink\\.cpp:[0-9]+\\) a control link is never stored");
}

} // namespace
