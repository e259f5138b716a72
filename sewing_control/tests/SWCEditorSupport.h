// The element-tree editors' test pieces: the pattern package on the test's thread, combinations
// built from the machine's authored stitch patterns (read from their import files in data/),
// a stitch manager whose connecting stitch is a copy of the authored "Utility" pattern of type
// 44, a supplier that edits through the tree editor, and the processor's iterator put on a
// pattern. Everything runs on the test's thread, as the editors run on the sewing controller's.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CArgument.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/IEditObserver.h"
#include "pattern_processor/USP/IElementTreeEditor.h"
#include "pattern_processor/USP/IProcessor.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/IStitchManager.h"
#include "sewing_control/SWC/ISwcEditedCombination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace SWCEditorTest
{

// The combination of an authored import file ("<folder>/<entry>" below the internal stitch
// folders), or null.
inline USP::AElementPtr readAuthored(const std::string& entry)
{
    const std::string file =
        std::string(t52test::sourceRoot()) + "/data/V/SEW_DATA/INTERN_SEW_STITCHES/" + entry;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string whole = text.str();
    const std::string start = "<OBJECT>\r\n";
    const std::string end = "</OBJECT>\r\n";
    if (whole.size() < start.size() + end.size() || whole.compare(0, start.size(), start) != 0)
        return USP::AElementPtr();
    const std::string body = whole.substr(start.size(), whole.size() - start.size() - end.size());
    USP::CElementTreePacker* packer = USP::CElementTreePacker::getInstance();
    packer->reset();
    SERI::CStringBufferReader reader(body.data(), static_cast<int>(body.size()));
    std::vector<SERI::IReference*> references;
    SERI::CXML2ObjStreamer streamer(&reader, &references);
    streamer.stream(*packer);
    USP::AElementPtr combination;
    if (streamer.getState() == SERI::IStreamer::eOk)
        packer->getCombination(combination);
    packer->reset();
    return combination;
}

// A parameter's value in the layer (DEFAULT or TEMP, without inheritance) as a number; NaN
// when the element has no own property of the key or the layer is empty.
inline double layerValue(USP::AElement* element, int id, int layer)
{
    PARI::CParameterHandle property;
    if (element != nullptr)
        element->getOwnProperty(property, id);
    const PARI::CVariant* value = property.isNull() ? nullptr : property->getValue(layer, false);
    if (value == nullptr || !value->isNumeric())
        return value != nullptr && value->isBool() ? (value->getBool() ? 1.0 : 0.0) : NAN;
    return value->isLong() ? value->getLong() : value->getDouble();
}

inline double tempOf(USP::AElement* element, int id)
{
    PARI::CParameterHandle property;
    if (element != nullptr)
        element->getOwnProperty(property, id);
    const PARI::CVariant* value =
        property.isNull() ? nullptr : property->getValue(PARI::TEMP, true);
    if (value == nullptr)
        return NAN;
    if (value->isBool())
        return value->getBool() ? 1.0 : 0.0;
    return value->isLong() ? value->getLong() : value->getDouble();
}

// The stitch manager as the editors see it: a fresh connecting stitch is a copy of the
// authored utility pattern, prepared as the stitch manager prepares it (counter amount's TEMP
// 0, the four change offsets removed).
class CStitchManagerStub : public SWC::IStitchManager
{
public:
    explicit CStitchManagerStub(USP::AElementPtr connecting) : m_connecting(connecting) {}

    void quitEditing() override {}
    SWC::CSewingController* getSewingController() override { return nullptr; }
    void createConnectingStitch(USP::AElementPtr& out) override
    {
        out = USP::AElementPtr(m_connecting->makeCopy());
        SWC::CStitchManager::clearConnectingStitchCopy(out);
        ++created;
    }

    int created = 0;

private:
    USP::AElementPtr m_connecting;
};

// The supplier of the combination: inserts into it through the tree editor, as the combination
// suppliers do.
class CSupplierStub : public SWC::ISwcEditedCombination
{
public:
    void getCombination(USP::AElementPtr& out) override { out = combination; }
    void addElement(USP::AElementPtr element, int position) override
    {
        USP::IElementTreeEditor* editor = USP::CUspManager::getInstance()->getTreeEditor();
        USP::CArgumentMap select;
        select.add(new USP::CArgument("PatternIndex", int32_t{-1}));
        select.add(new USP::CArgument("SegmentIndex", int32_t{-1}));
        select.add(new USP::CArgument("ActionIndex", int32_t{-1}));
        ASSERT_TRUE(editor->applyCommand("select indexed element", select, false));
        USP::CArgumentMap add;
        add.add(new USP::CArgument("NewElement", element));
        add.add(new USP::CArgument("Position", int32_t{position}));
        ASSERT_TRUE(editor->applyCommand("add element", add, false));
    }

    USP::AElementPtr combination;
};

// The names of the commands the tree editor applied.
class CCommandLog : public USP::IEditObserver
{
public:
    void onCommandApplied(USP::AEditCommandPtr command, bool) override
    {
        names.push_back(command->getName());
    }
    void onCommandUndone(USP::AEditCommandPtr, bool) override {}

    std::vector<std::string> names;
};

class CEditorFixture : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        USP::CUspManager::create();
        processor = USP::CUspManager::getInstance()->getProcessor();
        editor = USP::CUspManager::getInstance()->getTreeEditor();
        utility = readAuthored("Utility/1.xml");
        straight = readAuthored("Practical/1.xml");
        ASSERT_FALSE(utility.isNull());
        ASSERT_FALSE(straight.isNull());
    }

    void TearDown() override
    {
        editor->setCombination(USP::AElementPtr());
        processor->reset();
        utility = USP::AElementPtr();
        straight = USP::AElementPtr();
        USP::CUspManager::destroy();
        CMessagingFixture::TearDown();
    }

    // A copy of the authored straight stitch pattern, titled.
    USP::AElementPtr pattern(const std::string& title)
    {
        USP::AElementPtr copy(straight->getChild(0)->makeCopy());
        copy->setTitle(title);
        return copy;
    }

    // The processor's iterator on pattern index of a copy of the combination.
    void iteratorAt(const USP::AElementPtr& combination, int index)
    {
        processor->start(false);
        ASSERT_TRUE(processor->setCombination(USP::AElementPtr(combination->makeCopy())));
        ASSERT_TRUE(processor->process(false));
        ASSERT_TRUE(SWC::CSWCHelper::rewind(index, -1, -1));
        ASSERT_EQ(SWC::CSWCHelper::getCurrentPatternIndex(), index);
    }

    USP::IProcessor* processor = nullptr;
    USP::IElementTreeEditor* editor = nullptr;
    USP::AElementPtr utility;
    USP::AElementPtr straight;
};

} // namespace SWCEditorTest
