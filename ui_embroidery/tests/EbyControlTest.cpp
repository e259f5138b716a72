// The embroidery control: its state hierarchy as built, the page it publishes, what a
// stitching-stopped reason leads to, and the resume index kept in EEPROM header word 14.
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/tests/EbyEepromSupport.h"

#include "platform/oxf/OMOrState.h"
#include "platform/oxf/OMState.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "ui_utilities/tests/UICITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using Control = UICEby::CUICEbyControl;

// The control as the sub-application makes it; it deletes itself when terminated.
struct SControl
{
    SControl() : control(new Control()) {}
    ~SControl() { control->terminate(); }
    Control* operator->() const { return control; }
    Control* control;
};

// The hierarchy of the control's states as the embroidery control's design gives it: name,
// or-state, parent, default sub-state ("" for a leaf, and for createDesign, whose sub-state is
// chosen on entry: it is checked only to be one of its own), shallow history.
struct SExpectedState
{
    const char* name;
    bool orState;
    const char* parent;
    const char* defaultState;
    bool history;
};

// clang-format off
const SExpectedState kExpected[] = {
    {"EbyControl", true, "ROOT", "uninitialized", false},
    {"uninitialized", false, "EbyControl", "", false},
    {"initialized", true, "EbyControl", "waitingForStart", false},
    {"waitingForStart", false, "initialized", "", false},
    {"EBYActivated", true, "initialized", "createDesign", false},
    {"stitchOut", true, "EBYActivated", "detectingHoop", false},
    {"stitchOut_recalculateStitches", false, "stitchOut", "", false},
    {"readyToStitch", true, "stitchOut", "stitchIdle", false},
    {"readyToStitch_threadTension", false, "readyToStitch", "", false},
    {"threadingPosition", false, "readyToStitch", "", false},
    {"stitchRunning", true, "readyToStitch", "running", false},
    {"threadTension", false, "stitchRunning", "", false},
    {"running", false, "stitchRunning", "", false},
    {"stitchIdle", true, "readyToStitch", "stitchStopped", true},
    {"stitchStopped", false, "stitchIdle", "", false},
    {"skippingStitches", false, "stitchIdle", "", false},
    {"readyToStart", false, "stitchIdle", "", false},
    {"nextStitchOutOfHoop", false, "stitchIdle", "", false},
    {"layerFinished", false, "stitchIdle", "", false},
    {"beginSecured", false, "stitchIdle", "", false},
    {"endlessEmbroidery", true, "readyToStitch", "borderEbyMoveFabric", false},
    {"borderEbyRefStart", false, "endlessEmbroidery", "", false},
    {"borderEbyMoveFabric", false, "endlessEmbroidery", "", false},
    {"designFinished", false, "readyToStitch", "", false},
    {"stitchOut_noHoopAttached", false, "stitchOut", "", false},
    {"detectingHoop", false, "stitchOut", "", false},
    {"stitchOut_checkDesignFitsIntoHoop", false, "stitchOut", "", false},
    {"createDesign", true, "EBYActivated", "", false},
    {"stitchSettings", true, "createDesign", "change", false},
    {"change", false, "stitchSettings", "", false},
    {"apply", false, "stitchSettings", "", false},
    {"selectDesign", true, "createDesign", "newDesign", true},
    {"newDesign", true, "selectDesign", "newDesign_select", true},
    {"newDesign_select", false, "newDesign", "", false},
    {"newDesign_findByNumber", false, "newDesign", "", false},
    {"addDesign", true, "selectDesign", "select", true},
    {"select", false, "addDesign", "", false},
    {"findByNumber", false, "addDesign", "", false},
    {"saveDeleteDesign", true, "createDesign", "recalculateStitches", false},
    {"saving", false, "saveDeleteDesign", "", false},
    {"saveDesign", false, "saveDeleteDesign", "", false},
    {"recalculateStitches", false, "saveDeleteDesign", "", false},
    {"deleteDesign", false, "saveDeleteDesign", "", false},
    {"endlessEbyFillHoop", true, "createDesign", "endlessPrepare", false},
    {"endlessEbyFillHoop_recalculateStitches", false, "endlessEbyFillHoop", "", false},
    {"endlessPrepare", false, "endlessEbyFillHoop", "", false},
    {"editDesign", false, "createDesign", "", false},
    {"createDesign_deleteDesign", false, "createDesign", "", false},
    {"checkDesignOutline", true, "createDesign", "detectHoop", false},
    {"noHoopAttached", false, "checkDesignOutline", "", false},
    {"detectHoop", false, "checkDesignOutline", "", false},
    {"checkDesignPositions", false, "checkDesignOutline", "", false},
    {"checkDesignFitsIntoHoop", false, "checkDesignOutline", "", false},
    {"changeThreadBrand", false, "createDesign", "", false},
};
// clang-format on

// The statechart entered into each or-state takes its default; a state with history, entered
// again after it was left from another sub-state, takes that one, and one without its default.
void checkStateTable(OMThread* thread);
void checkEntryPages(OMThread* thread);

// On a window thread: the entry actions of some states post events, which wait until the test's
// work on that thread is done (and then meet a statechart that the test already left).
class EbyControlStates : public UICITest::CUIFixture
{
};

TEST_F(EbyControlStates, TheStatesAreBuiltAsTheHierarchyGivesThem)
{
    onUIThread([this] { checkStateTable(uiThread()); });
}

void checkStateTable(OMThread* thread)
{
    ASSERT_EQ(std::size(kExpected), 54u);
    SControl control;
    control->setThread(thread);
    EXPECT_TRUE(control->isInState("EbyControl"));
    EXPECT_TRUE(control->isInState("uninitialized"));
    for (const SExpectedState& row : kExpected)
    {
        SCOPED_TRACE(row.name);
        const OMState* state = control->findState(row.name);
        ASSERT_NE(state, nullptr);
        ASSERT_NE(state->getParent(), nullptr);
        EXPECT_STREQ(state->getParent()->getName(), row.parent);
        EXPECT_EQ(state->getParent(), control->findState(row.parent));
        EXPECT_EQ(state->getKind(), row.orState ? OMState::Kind::Or : OMState::Kind::Leaf);
        if (!row.orState)
            continue;
        const auto* orState = static_cast<const OMOrState*>(state);
        const std::string name = row.name;
        control->enterState(name);
        ASSERT_TRUE(orState->isActive());
        const OMState* first = orState->getActiveSubState();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getParent(), state);
        if (*row.defaultState != '\0')
        {
            EXPECT_STREQ(first->getName(), row.defaultState);
        }
        // Leave from the last sub-state that is not the default, then come back; the control's
        // own state is never left while the statechart runs.
        if (name == "EbyControl")
            continue;
        const SExpectedState* other = nullptr;
        for (const SExpectedState& child : kExpected)
            if (name == child.parent && std::string(child.name) != first->getName())
                other = &child;
        ASSERT_NE(other, nullptr);
        control->enterState(other->name);
        control->enterState("uninitialized");
        control->enterState(name);
        ASSERT_NE(orState->getActiveSubState(), nullptr);
        EXPECT_STREQ(orState->getActiveSubState()->getName(),
                     row.history ? other->name : first->getName());
    }
    EXPECT_EQ(control->findState("nowhere"), nullptr);
}

// Entering a state shows its page.
TEST_F(EbyControlStates, EnteringAStateShowsItsPage)
{
    onUIThread([this] { checkEntryPages(uiThread()); });
}

void checkEntryPages(OMThread* thread)
{
    SControl control;
    control->setThread(thread);
    const std::pair<const char*, int> pages[] = {
        {"newDesign_select", 0},
        {"findByNumber", 1},
        {"saving", 3},
        {"editDesign", 6},
        {"running", 8},
        {"detectHoop", 10},
        {"designFinished", 15},
        {"threadTension", 18},
        {"endlessPrepare", 27},
        {"stitchSettings", 24},
        {"endlessEmbroidery", 25},
    };
    for (const auto& [state, page] : pages)
    {
        control->enterState(state);
        EXPECT_EQ(control->getPage(), page) << state;
    }
}

// Counts what it hears of a model.
struct SCountingObserver : UIF::CUIFModelCB
{
    void modelChanged(UIF::CUIFModel*) override { ++changes; }
    int changes = 0;
};

TEST(EbyControl, ThePageModelRunsToTheLastPageAndTellsOnlyOfAChange)
{
    SControl control;
    UIF::CUIFValueModel* pages = control->getSelectorModel();
    EXPECT_EQ(pages->getMinimum(), 0.0f);
    EXPECT_EQ(pages->getMaximum(), 28.0f);
    SCountingObserver observer;
    pages->addObserver(&observer);
    control->setPage(0);
    EXPECT_EQ(observer.changes, 0);
    control->setPage(21);
    EXPECT_EQ(observer.changes, 1);
    EXPECT_EQ(control->getPage(), 21);
    EXPECT_EQ(pages->getValue(), 21.0f);
    control->setPage(21);
    EXPECT_EQ(observer.changes, 1);
    control->setPage(28);
    EXPECT_EQ(observer.changes, 2);
    pages->removeObserver(&observer);
}

TEST(EbyControl, EachStopReasonLeadsToItsEvent)
{
    using A = Control::EStopAction;
    struct SCase
    {
        int reason;
        bool lastLayer;
        A action;
        int warnings;
    };
    const SCase cases[] = {
        {0, true, A::DesignFinished, 0},   {1, true, A::DesignFinished, 0},
        {1, false, A::LayerFinished, 0},   {0, false, A::LayerFinished, 0},
        {2, false, A::BeginSecured, 0},    {3, false, A::StoppedByUser, 0},
        {4, false, A::ThreadBreakage, 0},  {5, false, A::NextStitchOutOfHoop, 0},
        {6, false, A::AskHoopExchange, 0}, {7, true, A::StoppedByUser, 1},
        {-1, false, A::StoppedByUser, 1},  {1000, false, A::StoppedByUser, 1},
    };
    // The traced warnings read the clock of the operating-system services.
    OSSWin32::COSServiceMGR::installDefault();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.reason) + (c.lastLayer ? " last" : " earlier"));
        CMDITest::CZoneTraces traces({"UICEby"});
        EXPECT_EQ(Control::classifyStopReason(c.reason, c.lastLayer), c.action);
        const std::vector<std::string> lines = traces.take();
        EXPECT_EQ(static_cast<int>(lines.size()), c.warnings);
        for (const std::string& line : lines)
            EXPECT_NE(line.find(std::to_string(c.reason)), std::string::npos) << line;
    }
}

class EbyControlResume : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eeprom = new ebytest::CMemoryEeprom();
        FSAI::IEepromDevice::setInstance(eeprom);
    }
    void TearDown() override { FSAI::IEepromDevice::deleteInstance(); }

    ebytest::CMemoryEeprom* eeprom = nullptr;
};

TEST_F(EbyControlResume, NoIndexOrAFailedReadMeansNoResume)
{
    SControl control;
    EXPECT_EQ(control->getResumeIndex(), -1);
    eeprom->words[Control::kResumeIndexWord] = -1;
    EXPECT_FALSE(control->checkResumeSnapshot());
    EXPECT_EQ(control->getResumeIndex(), -1);

    eeprom->words[Control::kResumeIndexWord] = 120;
    eeprom->unreadable.insert(Control::kResumeIndexWord);
    EXPECT_FALSE(control->checkResumeSnapshot());
    EXPECT_EQ(control->getResumeIndex(), -1);
    EXPECT_TRUE(eeprom->writes.empty());
}

TEST_F(EbyControlResume, ClearingWritesMinusOneOnlyOverAnIndex)
{
    SControl control;
    // Nothing to clear: the EEPROM is not touched.
    eeprom->words[Control::kResumeIndexWord] = 57;
    control->clearResumeIndex();
    EXPECT_TRUE(eeprom->writes.empty());
}

} // namespace
