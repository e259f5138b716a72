// The element factory and the four stored levels: what each level answers, copies and
// checks, and the combination's repeat, mirror and machine-link rules.
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/COperandMap.h"
#include "pattern_model/USP/CPatternReference.h"
#include "pattern_model/USP/CPropertyOperation.h"
#include "pattern_model/USP/IOperandFactory.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPStreamSupport.h"

#include <memory>

using namespace USPTest;

class ElementLevelsTest : public LevelTest
{
};

namespace
{

int32_t tempLong(const PARI::CParameterHandle& parameter)
{
    return parameter->getValue(PARI::TEMP, true)->getLong();
}

class CRecordingNotifier : public USP::IParameterNotifier
{
public:
    void changeControlLinkRange(const PARI::CParameterPtr&, bool, bool, int, int, int) override {}
    bool changeControlLinkValue(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        controlValues.push_back(parameter->getValue(PARI::TEMP, true)->getLong());
        return true;
    }
    void changeStateOutputRange(const PARI::CParameterPtr&, bool, bool, int, int, int) override {}
    void changeStateOutputValue(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        values.push_back(parameter->getValue(PARI::TEMP, true)->getLong());
    }
    void stateOutputChanged(int id) override { changed.push_back(id); }

    std::vector<int32_t> values;
    std::vector<int32_t> controlValues;
    std::vector<int> changed;
};

std::string actionXml(const std::string& x, const std::string& y, const std::string& ffx = "")
{
    return "<Element TYPE=\"Action\"><X>" + x + "</X><Y>" + y + "</Y><Property TYPE=\"NULL\"/>" +
           (ffx.empty() ? "" : "<FFX>" + ffx + "</FFX>") + "</Element>";
}

int countItems(const std::string& children)
{
    int count = 0;
    int depth = 0;
    for (std::size_t at = 0; (at = children.find("Element", at)) != std::string::npos; ++at)
    {
        if (children.compare(at - 1, 1, "<") == 0)
        {
            count += depth++ == 0 ? 1 : 0;
        }
        else if (children.compare(at - 2, 2, "</") == 0)
        {
            --depth;
        }
    }
    return count;
}

std::string segmentXml(const std::string& title, const std::string& actions)
{
    return "<Element TYPE=\"Segment\"><Title>\"" + title +
           "\"</Title><RefOffX TYPE=\"NULL\"/><RefExtX TYPE=\"NULL\"/><RefExtY TYPE=\"NULL\"/>"
           "<RefProperty TYPE=\"NULL\"/><Property TYPE=\"NULL\"/><Child SIZE=\"" +
           std::to_string(countItems(actions)) + "\">" + actions + "</Child></Element>";
}

std::string patternXml(const std::string& children)
{
    return "<Pattern ID=\"1\" VERSION=\"2\"><Title>\"P\"</Title><Property TYPE=\"NULL\"/>"
           "<Child SIZE=\"" +
           std::to_string(countItems(children)) + "\">" + children + "</Child></Pattern>";
}

} // namespace

TEST_F(ElementLevelsTest, FactoryCreatesByExactClassName)
{
    struct SCase
    {
        const char* name;
        int type; // element type, 0 for no element, -1 for nothing at all
    };
    for (const SCase& c :
         {SCase{"Action", 4}, SCase{"Segment", 3}, SCase{"Pattern", 2}, SCase{"Combination", 1},
          SCase{"action", -1}, SCase{"Other", -1}, SCase{"PatternReference", 0},
          SCase{"ParameterSet", 0}, SCase{"OperandMap", 0}})
    {
        std::unique_ptr<SERI::IComplexType> made(factory->create(c.name));
        if (c.type < 0)
        {
            EXPECT_EQ(made, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_STREQ(made->getName(), c.name);
        if (auto* element = dynamic_cast<USP::AElement*>(made.get()))
        {
            EXPECT_EQ(element->getType(), c.type);
            EXPECT_EQ(element->getRefCount(), 0);
        }
    }
    std::unique_ptr<SERI::IComplexType> set(factory->create("ParameterSet"));
    EXPECT_EQ(static_cast<PARI::CRwParamSet*>(set.get())->size(), 0);
    std::unique_ptr<SERI::IComplexType> map(factory->create("OperandMap"));
    EXPECT_EQ(static_cast<USP::COperandMap*>(map.get())->getFactory(),
              static_cast<SERI::IComplexTypeFactory*>(USP::COperandFactory::getInstance()));
}

TEST_F(ElementLevelsTest, DestroyingTheFactoryClearsTheClassWideReferences)
{
    EXPECT_EQ(USP::AElement::getElementFactory(), factory);
    EXPECT_EQ(USP::AElement::getInstalledErrorHandler(), &errors);
    USP::CElementFactory::destroy();
    EXPECT_EQ(USP::AElement::getElementFactory(), nullptr);
    EXPECT_EQ(USP::AElement::getInstalledErrorHandler(), nullptr);
    EXPECT_EQ(USP::AElement::getOperandFactory(), nullptr);
}

TEST_F(ElementLevelsTest, ActionReadsFfxAsOptionalAndAnswersAsALeaf)
{
    USP::AElementPtr read(factory->createPattern());
    ASSERT_EQ(
        readXml(patternXml(segmentXml("S", actionXml("1.5", "-2") + actionXml("0", "0", "1.5"))),
                *read),
        SERI::IStreamer::eOk);
    USP::AElement* segment = read->getChild(0);
    ASSERT_NE(segment, nullptr);
    auto* a = static_cast<USP::CAction*>(segment->getChild(0));
    EXPECT_EQ(a->getFfx(), 0.0F);
    EXPECT_EQ(static_cast<USP::CAction*>(segment->getChild(1))->getFfx(), 1.5F);
    USP::CFloatPoint start, end;
    a->getStartPoint(start);
    a->getEndPoint(end);
    EXPECT_EQ(start.x, 1.5F);
    EXPECT_EQ(end.y, -2.0F);
    std::string title;
    a->getTitle(title);
    EXPECT_EQ(title, "action (const title)");
    for (const char* bad : {"nan", "inf", "-inf"})
    {
        USP::AElementPtr broken(factory->createPattern());
        EXPECT_EQ(readXml(patternXml(segmentXml("S", actionXml("0", bad) + actionXml("0", "0"))),
                          *broken),
                  SERI::IStreamer::eBadFormat)
            << bad;
        USP::AElementPtr ffx(factory->createPattern());
        EXPECT_EQ(readXml(patternXml(segmentXml("S", actionXml("0", "0", bad))), *ffx),
                  SERI::IStreamer::eBadFormat)
            << bad;
    }
    EXPECT_DEATH(a->setTitle("x"),
                 "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");
}

TEST_F(ElementLevelsTest, ActionMirrorFollowsItsParentOnlyWhenInherited)
{
    USP::AElementPtr root(factory->createCombination());
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::AElement* s = segment(p, "S", 2);
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_MIRROR_VERTICAL, 1));
    USP::AElement* a = s->getChild(0);
    EXPECT_FALSE(a->getVerticalMirror(false));
    EXPECT_TRUE(a->getVerticalMirror(true));
    p->setProperty(makeParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, 1));
    EXPECT_FALSE(s->getVerticalMirror(true)) << "own true under a mirrored parent";
    EXPECT_TRUE(s->getVerticalMirror(false));
    USP::AElementPtr loose(factory->createAction());
    EXPECT_FALSE(loose->getVerticalMirror(true));
}

TEST_F(ElementLevelsTest, ActionBalanceRequestsAndCopies)
{
    USP::AElementPtr a(new USP::CAction(2.0F, 3.0F, true));
    static_cast<USP::CAction*>(a.get())->setFfx(0.5F);
    a->setProperty(makeParameter(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, 1));
    ASSERT_TRUE(a->createControlLinks());
    ASSERT_EQ(a->getStateOutputLinks().size(), 1U);
    EXPECT_EQ(a->getStateOutputLinks()[0].first, PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED);
    EXPECT_TRUE(a->removeControlLinks());
    EXPECT_TRUE(a->getStateOutputLinks().empty());

    USP::AElementPtr copy(a->makeCopy());
    EXPECT_TRUE(a->isInserted());
    EXPECT_FALSE(copy->isInserted());
    EXPECT_EQ(copy->getX(), 2.0F);
    EXPECT_EQ(copy->getY(), 3.0F);
    EXPECT_EQ(static_cast<USP::CAction*>(copy.get())->getFfx(), 0.5F);
    EXPECT_TRUE(copy->getOwnFlag(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED));
    PARI::CParameterHandle mine, theirs;
    a->getOwnProperty(mine, PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED);
    copy->getOwnProperty(theirs, PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED);
    EXPECT_NE(mine.get(), theirs.get());
}

TEST_F(ElementLevelsTest, PatternReferenceHoldsWithoutOwning)
{
    std::unique_ptr<USP::CPatternReference> reference(factory->createPatternReference());
    EXPECT_EQ(reference->getReferencedObject(), nullptr);
    const std::string fresh = writeXml(*reference);
    EXPECT_NE(fresh.find("<Alias>\"Pattern\"</Alias>"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("<ObjectId>0 </ObjectId>"), std::string::npos) << fresh;

    USP::AElementPtr p(factory->createPattern());
    p->setObjectId(7);
    reference->setReferencedObject(p.get());
    EXPECT_EQ(reference->getReferencedObject(), p.get());
    EXPECT_NE(writeXml(*reference).find("<ObjectId>7 </ObjectId>"), std::string::npos);

    USP::AElementPtr one(static_cast<USP::AElement*>(reference->createReferencedObject()));
    USP::AElementPtr two(static_cast<USP::AElement*>(reference->createReferencedObject()));
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(one->getType(), 2);
    EXPECT_EQ(reference->getReferencedObject(), p.get());

    // Nothing, or no pattern, leaves the reference empty instead of stopping.
    reference->setReferencedObject(nullptr);
    EXPECT_EQ(reference->getReferencedObject(), nullptr);
    reference->setReferencedObject(factory->createSegment());
    EXPECT_EQ(reference->getReferencedObject(), nullptr);
    reference->setReferencedObject(p.get());
    reference.reset();
    EXPECT_EQ(p->getRefCount(), 1);
    EXPECT_EQ(p->getObjectId(), 7);
}

TEST_F(ElementLevelsTest, PatternReadAddsChangeOffsetsAndKeepsStoredOnes)
{
    USP::AElementPtr p(factory->createPattern());
    ASSERT_EQ(readXml(patternXml(""), *p), SERI::IStreamer::eOk);
    for (int id :
         {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
          PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y})
    {
        PARI::CParameterHandle offset;
        p->getOwnProperty(offset, id);
        ASSERT_FALSE(offset.isNull()) << id;
        EXPECT_EQ(offset->getValue(PARI::DEFAULT, false)->getLong(), 0);
        EXPECT_EQ(offset->getMin()->getLong(), -1000000);
        EXPECT_EQ(offset->getMax()->getLong(), 1000000);
    }
    // A second pass leaves the ones present alone.
    PARI::CParameterHandle offset;
    p->getOwnProperty(offset, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
    offset->setTempValue(new PARI::CVariant(int32_t(12)));
    p->applyPatternChanges();
    PARI::CParameterHandle same;
    p->getOwnProperty(same, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
    EXPECT_EQ(same.get(), offset.get());
    EXPECT_EQ(tempLong(same), 12);
}

TEST_F(ElementLevelsTest, PatternRepeatCountCopyAndChecks)
{
    USP::AElementPtr root(factory->createCombination());
    USP::AElement* p = pattern(root.get(), "P", 9);
    EXPECT_EQ(p->getRepeatCount(), 0);
    p->setProperty(makeParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 0, 0, 9999));
    EXPECT_EQ(p->getRepeatCount(), 9999);

    EXPECT_TRUE(p->checkLevelSettings());
    EXPECT_EQ(errors.reports, std::vector<std::string>{"error 10 info=P"});
    for (int i = 0; i < 3; ++i)
    {
        segment(p, "S" + std::to_string(i), 2 + i);
    }
    p->setVersion(5);
    USP::AElementPtr copy(p->makeCopy());
    EXPECT_EQ(copy->getChildCount(), 3);
    EXPECT_EQ(copy->getObjectId(), 9);
    EXPECT_EQ(copy->getVersion(), 2);
    std::string title;
    copy->getTitle(title);
    EXPECT_EQ(title, "P");
    EXPECT_NE(copy->getChild(2), p->getChild(2));
    EXPECT_EQ(copy->getChild(2)->getChildCount(), 4);
    EXPECT_EQ(copy->getRepeatCount(), 9999);
}

TEST_F(ElementLevelsTest, SegmentStructureAndReferencedProperties)
{
    USP::AElementPtr root(factory->createCombination());
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::AElement* s = segment(p, "S", 1);
    auto* seg = static_cast<USP::CSegment*>(s);
    std::string title;
    USP::AElementPtr fresh(factory->createSegment());
    fresh->getTitle(title);
    EXPECT_EQ(title, "(segment)");
    EXPECT_EQ(fresh->getSegmentCounter(), 1);
    EXPECT_EQ(static_cast<USP::CSegment*>(fresh.get())->getScaleRatioX(), 1.0);

    EXPECT_FALSE(s->checkLevelSettings());
    EXPECT_EQ(errors.reports.back(), "error 9 info=Segment");
    action(s, 1.0F, 1.0F);
    EXPECT_TRUE(s->checkLevelSettings());

    // A referenced property stands in for a missing own one; an own one shadows it.
    p->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 2.5));
    USP::CElementPointer at(root.get(), false);
    at.setIndices(0, -1, -1);
    USP::IOperandPtr reference(new USP::CPropertyOperation(at, PARI::SEW_SEGMENT_SCALE_X));
    PARI::CParameterHandle owned;
    p->getOwnProperty(owned, PARI::SEW_SEGMENT_SCALE_X);
    EXPECT_FALSE(s->setRefProperty(PARI::SEW_SEGMENT_SCALE_X, USP::IOperandPtr()));
    ASSERT_TRUE(s->setRefProperty(PARI::SEW_SEGMENT_SCALE_X, reference));
    EXPECT_EQ(s->getRefPropertyCount(), 1);
    EXPECT_TRUE(s->hasProperty(PARI::SEW_SEGMENT_SCALE_X));
    PARI::CParameterHandle found, copy;
    s->getOwnProperty(found, PARI::SEW_SEGMENT_SCALE_X);
    EXPECT_EQ(found.get(), owned.get());
    s->getOwnPropertyCopy(copy, PARI::SEW_SEGMENT_SCALE_X);
    EXPECT_NE(copy.get(), owned.get());
    EXPECT_FLOAT_EQ(copy->getValue(PARI::TEMP, true)->getFloat(), 2.5F);
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 4.0));
    s->getOwnProperty(found, PARI::SEW_SEGMENT_SCALE_X);
    EXPECT_FLOAT_EQ(found->getValue(PARI::TEMP, true)->getFloat(), 4.0F);
    s->removeRefProperty(PARI::SEW_SEGMENT_SCALE_X);
    EXPECT_EQ(seg->getRefPropertyMapPointer(), nullptr);

    // addControlLink keeps the first link of an id.
    USP::IOperandPtr first(new USP::CControlLink(makeParameter(PARI::SEW_SCALE_X, 1)));
    USP::IOperandPtr second(new USP::CControlLink(makeParameter(PARI::SEW_SCALE_X, 2)));
    s->addControlLink(PARI::SEW_SCALE_X, first);
    s->addControlLink(PARI::SEW_SCALE_X, second);
    USP::IOperandPtr kept;
    s->getControlInputOperand(kept, PARI::SEW_SCALE_X);
    EXPECT_EQ(kept.get(), first.get());
}

TEST_F(ElementLevelsTest, ReadingRefusesChildrenOfAnotherLevel)
{
    USP::AElementPtr p(factory->createPattern());
    ASSERT_EQ(readXml(patternXml(segmentXml("S", actionXml("1", "0") + actionXml("2", "1"))), *p),
              SERI::IStreamer::eOk);
    USP::AElement* s = p->getChild(0);
    EXPECT_EQ(s->getChildCount(), 2);
    EXPECT_EQ(s->getChild(0)->getRefCount(), 1);
    EXPECT_EQ(s->getRefCount(), 1);
    EXPECT_TRUE(s->getRefOffX().isNull());
    EXPECT_TRUE(s->getRefExtX().isNull());
    EXPECT_FALSE(s->hasReferenceX());
    EXPECT_EQ(s->getRefPropertyCount(), 0);
    EXPECT_EQ(static_cast<USP::CSegment*>(s)->getRefPropertyMapPointer(), nullptr);

    // Actions straight under a pattern, a segment under a segment.
    for (const std::string& children : {actionXml("1", "0"), segmentXml("S", segmentXml("T", ""))})
    {
        USP::AElementPtr wrong(factory->createPattern());
        EXPECT_EQ(readXml(patternXml(children), *wrong), SERI::IStreamer::eBadFormat) << children;
    }
}

TEST_F(ElementLevelsTest, CombinationLevelChecks)
{
    USP::AElementPtr root(factory->createCombination());
    auto* combination = static_cast<USP::CCombination*>(root.get());
    EXPECT_FALSE(root->checkLevelSettings());
    EXPECT_EQ(errors.reports.back(), "error 11 info=Combination");
    pattern(root.get(), "P", 1);
    EXPECT_TRUE(root->checkLevelSettings());

    USP::CCombination::LinkMap machine;
    machine[PARI::SEW_MODE_IS_COMBINATION] =
        USP::IOperandPtr(new USP::CControlLink(makeParameter(PARI::SEW_MODE_IS_COMBINATION, 1)));
    combination->setMachineControlInputs(machine);
    root->setProperty(makeParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5));
    ASSERT_TRUE(static_cast<USP::CCombination*>(root.get())->createLengthControlModeControlLink());
    EXPECT_TRUE(root->checkLevelSettings());
    root->removeControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
    root->setProperty(makeParameter(PARI::SEW_LENGTH_CONTROL_MODE, 4));
    ASSERT_TRUE(static_cast<USP::CCombination*>(root.get())->createLengthControlModeControlLink());
    EXPECT_FALSE(root->checkLevelSettings());
    EXPECT_EQ(errors.reports.back(), "error 29 info=ButtonholeMode in CombinationMode");
}

TEST_F(ElementLevelsTest, CombinationRepeatCountChangesMoveTheRemainder)
{
    struct SCase
    {
        int count, remainder, changedTo, expected;
    };
    for (const SCase& c :
         {SCase{3, 2, 5, 4}, SCase{5, 4, 2, 1}, SCase{3, 3, 10, 10}, SCase{3, 2, 0, 0}})
    {
        USP::AElementPtr root(factory->createCombination());
        CRecordingNotifier owner;
        root->setOwner(&owner);
        PARI::CParameterHandle count =
            makeParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, c.count, 0, 9999);
        root->setProperty(count);
        ASSERT_TRUE(static_cast<USP::CCombination*>(root.get())->createRepeatControlLinks());
        USP::IOperandPtr remainder;
        root->getStateOutputOperand(remainder, PARI::SEW_COMBINATION_REPEAT_REMAINDER);
        remainder->getParameter()->setTempValue(new PARI::CVariant(int32_t(c.remainder)));
        count->setTempValue(new PARI::CVariant(int32_t(c.changedTo)));
        root->controlLinkChanged(PARI::SEW_COMBINATION_REPEAT_COUNT);
        ASSERT_EQ(owner.values.size(), 1U) << c.count << "->" << c.changedTo;
        EXPECT_EQ(owner.values[0], c.expected) << c.count << "->" << c.changedTo;
        EXPECT_EQ(owner.changed, std::vector<int>{PARI::SEW_COMBINATION_REPEAT_REMAINDER});
        if (c.changedTo == 0)
        {
            remainder->getParameter()->setTempValue(new PARI::CVariant(int32_t(0)));
            EXPECT_EQ(root->getRepeatRemainder(), 9999);
            EXPECT_EQ(root->getRepeatCount(), 9999);
        }
        EXPECT_TRUE(root->removeControlLinks());
        EXPECT_TRUE(root->getControlInputLinks().empty());
        EXPECT_TRUE(root->getStateOutputLinks().empty());
        root->setOwner(nullptr);
    }
    // Without the links a change notifies nobody.
    USP::AElementPtr bare(factory->createCombination());
    CRecordingNotifier owner;
    bare->setOwner(&owner);
    bare->setProperty(makeParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 7, 0, 9999));
    bare->controlLinkChanged(PARI::SEW_COMBINATION_REPEAT_COUNT);
    EXPECT_TRUE(owner.values.empty());
    EXPECT_EQ(bare->getRepeatCount(), 7);
    bare->setOwner(nullptr);
}

TEST_F(ElementLevelsTest, CombinationMirrorMachineLinksAndCopy)
{
    USP::AElementPtr root(factory->createCombination());
    auto* combination = static_cast<USP::CCombination*>(root.get());
    EXPECT_FALSE(root->getVerticalMirror(true));
    PARI::CParameterHandle offset = makeParameter(PARI::SEW_COMBINATION_OFFSET_X, 1.5);
    root->setProperty(offset);
    root->controlLinkChanged(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
    EXPECT_FLOAT_EQ(offset->getValue(PARI::TEMP, true)->getFloat(), -1.5F);
    root->controlLinkChanged(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
    EXPECT_FLOAT_EQ(offset->getValue(PARI::TEMP, true)->getFloat(), 1.5F);

    USP::IOperandPtr machineLink(
        new USP::CControlLink(makeParameter(PARI::SEW_COMBINATION_MIRROR_VERTICAL, 0)));
    combination->setMachineControlInputs({{PARI::SEW_COMBINATION_MIRROR_VERTICAL, machineLink}});
    USP::IOperandPtr found;
    root->getControlInputOperand(found, PARI::SEW_COMBINATION_MIRROR_VERTICAL);
    EXPECT_EQ(found.get(), machineLink.get());
    root->setProperty(makeParameter(PARI::SEW_COMBINATION_MIRROR_VERTICAL, 1));
    ASSERT_TRUE(static_cast<USP::CCombination*>(root.get())->createMirrorControlLinks());
    root->getControlInputOperand(found, PARI::SEW_COMBINATION_MIRROR_VERTICAL);
    EXPECT_NE(found.get(), machineLink.get());
    EXPECT_TRUE(root->getVerticalMirror(false));

    for (int id = PARI::TAV_PRESSER_FOOT_RECOMMENDATION; id <= PARI::TAV_STITCH_PLATE_ACCESSORIES;
         ++id)
    {
        root->setProperty(PARI::CParameterHandle(
            new PARI::CParameter(id, new PARI::CVariant(std::string("foot A")))));
    }
    ASSERT_TRUE(static_cast<USP::CCombination*>(root.get())->createAccessoryControlLinks());
    EXPECT_EQ(root->getStateOutputLinks().size(), 9U);
    EXPECT_TRUE(root->removeControlLinks());
    EXPECT_TRUE(root->getStateOutputLinks().empty());
    EXPECT_TRUE(root->getControlInputLinks().empty());

    root->setTitle("C");
    root->setObjectId(4);
    pattern(root.get(), "A", 1);
    pattern(root.get(), "B", 2);
    USP::AElementPtr copy(root->makeCopy());
    std::string title;
    copy->getTitle(title);
    EXPECT_EQ(title, "C");
    EXPECT_EQ(copy->getObjectId(), 4);
    EXPECT_EQ(copy->getVersion(), 0);
    EXPECT_EQ(copy->getChildCount(), 2);
    EXPECT_NE(copy->getChild(0), root->getChild(0));
    PARI::CParameterIdSet keys;
    copy->getMachineControlInputKeys(keys);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_FLOAT_EQ(copy->getOwnFlag(PARI::SEW_COMBINATION_MIRROR_VERTICAL), 1);
}

TEST_F(ElementLevelsTest, PatternAddsMissingPropertiesAndEndsTheFunctionChain)
{
    USP::AElementPtr root(factory->createCombination());
    USP::AElement* p = pattern(root.get(), "P", 1);
    segment(p, "S", 2);
    auto* typed = static_cast<USP::CPattern*>(p);
    typed->addMissingProperties();
    EXPECT_FALSE(p->hasProperty(PARI::SEW_PATTERN_SCALE_X)) << "neither referenced nor combined";

    static_cast<USP::CCombination*>(root.get())
        ->setMachineControlInputs(
            {{PARI::SEW_MODE_IS_COMBINATION, USP::IOperandPtr(new USP::CControlLink(makeParameter(
                                                 PARI::SEW_MODE_IS_COMBINATION, 1)))}});
    p->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 31));
    p->setProperty(makeParameter(PARI::SEW_PATTERN_SCALE_Y, 2.0));
    typed->addMissingProperties();
    EXPECT_TRUE(typed->isSpecialType());
    EXPECT_EQ(errors.reports,
              (std::vector<std::string>{
                  "warning 2 p=" + std::to_string(PARI::SEW_PATTERN_SCALE_X) + " info=P",
                  "warning 2 p=" + std::to_string(PARI::SEW_PATTERN_OFFSET_X) + " info=P"}));
    PARI::CParameterHandle offset;
    p->getOwnProperty(offset, PARI::SEW_PATTERN_OFFSET_X);
    EXPECT_FLOAT_EQ(offset->getMin()->getFloat(), -1.0F);

    CRecordingNotifier owner;
    root->setOwner(&owner);
    ASSERT_TRUE(p->prepareForProcessing());
    USP::IOperandPtr chain;
    p->getControlInputOperand(chain, PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
    ASSERT_FALSE(chain.isNull());
    chain->getParameter()->setTempValue(new PARI::CVariant(true));
    p->processPendingChange();
    EXPECT_TRUE(chain->getParameter()->getValue(PARI::TEMP, true)->getBool())
        << "the change goes through the owner, not into the link";
    EXPECT_EQ(owner.controlValues, std::vector<int32_t>{0});
    root->setOwner(nullptr);
}
