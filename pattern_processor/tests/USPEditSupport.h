// A small tree for the edit command tests: a combination of two patterns, a packer that
// dumps it to compare bytes, and helpers that build ready commands.
#pragma once

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CErrorManager.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPStreamSupport.h"
#include "pattern_processor/USP/CECaddElement.h"
#include "pattern_processor/USP/CECaddProperty.h"
#include "pattern_processor/USP/CECremoveElement.h"
#include "pattern_processor/USP/CECremoveProperty.h"
#include "pattern_processor/USP/CECreset.h"
#include "pattern_processor/USP/CECselectElement.h"
#include "pattern_processor/USP/CECselectIndexedElement.h"
#include "pattern_processor/USP/CECsetElementId.h"
#include "pattern_processor/USP/CECsetElementTitle.h"
#include "pattern_processor/USP/CElementTreePacker.h"

#include <functional>
#include <vector>

using namespace USP;
using namespace USPTest;

// Takes ownership of the arguments, so pass freshly created ones and do not keep or delete the
// pointers.
inline CArgumentMap arguments(std::initializer_list<CArgument*> list)
{
    CArgumentMap map;
    for (CArgument* each : list)
    {
        map.add(CArgumentPtr(each));
    }
    return map;
}

class EditCommandTest : public LevelTest
{
protected:
    EditCommandTest()
    {
        // Routes reports into errors.reports, where the tests compare their text.
        manager.setErrorHandler(&errors);
        packer.setElementFactory(factory);
        // Each test starts with this tree; a test may call build() again with a combination of its
        // own.
        build(factory->createCombination());
    }

    // P0 (id 41) holds S0 with the moves (0, 0) (1, 2) (0.5, 0.5) (4, -2); P1 (id 42) holds S1
    // with six actions.
    void build(AElement* combination)
    {
        // Takes ownership of the combination and lets go of the previous one. Element pointers
        // saved from an earlier tree must not be used after this.
        root = combination;
        root->setTitle("C");
        p0 = pattern(root.get(), "P0", 41);
        s0 = segment(p0, "S0", 0);
        // These halves and sums are exact in float, so tests can compare moves with ==, for
        // example 4 / 2 = 2 or 1 + 0.5 = 1.5.
        const float moves[][2] = {{0.0F, 0.0F}, {1.0F, 2.0F}, {0.5F, 0.5F}, {4.0F, -2.0F}};
        for (const auto& move : moves)
        {
            action(s0, move[0], move[1]);
        }
        p1 = pattern(root.get(), "P1", 42);
        s1 = segment(p1, "S1", 6);
    }

    std::string dump()
    {
        packer.setCombination(root);
        std::string text;
        SERI::CStringBufferWriter writer(&text);
        std::vector<SERI::IReference*> references;
        SERI::CObj2XMLStreamer streamer(&writer, &references);
        streamer.stream(packer);
        // The text must be complete before it is returned, so the streamer is flushed first.
        streamer.flush();
        // EXPECT is needed here: ASSERT returns without a value and would not compile in a
        // function that returns a string.
        EXPECT_TRUE(streamer.isOk());
        // Drops the packer's handle, so that it does not keep a tree alive between dumps.
        packer.setCombination(AElementPtr());
        return text;
    }

    template <class TCommand>
    AEditCommandPtr make(std::vector<AElement*> selected, const CArgumentMap& given = {})
    {
        AEditCommandPtr prototype(new TCommand());
        AEditCommandPtr command;
        // Works on a clone, the way commands created by name are made, so cloning is exercised
        // along with the edit.
        prototype->clone(command);
        CElementVector selection;
        for (AElement* each : selected)
        {
            selection.add(each);
        }
        // The command sees the current root, so call make() after any build() that replaces the
        // tree.
        command->setContext(root, selection);
        command->setElementFactory(factory);
        command->setErrorManager(&manager);
        command->setOperandFactory(nullptr);
        command->setArguments(given);
        return command;
    }

    // Apply, undo and apply again: undo gives back the bytes before, redo those of the first
    // apply.
    void expectRoundTrip(const AEditCommandPtr& command)
    {
        // Leaves the command applied on return. A caller that needs the starting tree must undo
        // once more.
        const std::string before = dump();
        ASSERT_TRUE(command->apply()) << command->getName();
        const std::string after = dump();
        // Without this check a command that does nothing would pass, because undo would trivially
        // give the same bytes.
        EXPECT_NE(after, before) << command->getName();
        ASSERT_TRUE(command->undo()) << command->getName();
        EXPECT_EQ(dump(), before) << command->getName();
        ASSERT_TRUE(command->apply()) << command->getName();
        EXPECT_EQ(dump(), after) << command->getName();
        // Counts reports since the last clear, so expected reports from earlier in a test have to
        // be cleared before this is called.
        EXPECT_TRUE(errors.reports.empty()) << command->getName();
    }

    // An empty report means that the command must fail silently; otherwise exactly one report with
    // this text is expected.
    void expectRefused(const AEditCommandPtr& command, const std::string& report)
    {
        const std::string before = dump();
        errors.reports.clear();
        EXPECT_FALSE(command->apply()) << report;
        EXPECT_EQ(dump(), before) << report;
        // ASSERT stops the helper before reports[0] is read from an empty list.
        ASSERT_EQ(errors.reports.size(), report.empty() ? 0U : 1U) << report;
        if (!report.empty())
        {
            EXPECT_EQ(errors.reports[0], report);
        }
    }

    static CElementVector selectionOf(const AEditCommandPtr& command)
    {
        CArgumentPtr result;
        command->getArgument(result, "NewSelection");
        // A command without a result counts as an empty selection.
        return result.isNull() ? CElementVector() : result->getElementVector();
    }

    static std::pair<float, float> move(AElement* element)
    {
        return {element->getX(), element->getY()};
    }

    CErrorManager manager;
    CElementTreePacker packer;
    AElementPtr root;
    // These point into the tree owned by root and are valid as long as it holds the elements.
    AElement* p0 = nullptr;
    AElement* s0 = nullptr;
    AElement* p1 = nullptr;
    AElement* s1 = nullptr;
};
