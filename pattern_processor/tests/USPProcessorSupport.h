// Stand-ins a processor test hands the processor: the machine's links, made fresh at every
// start from the parameters the test puts in, and an error handler that keeps the errors as
// text.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"
#include "runtime/MSBI/CSewCombinationStitches.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace USPTest
{

// The two maps are templates. A request for a link clones the template first, so a value written
// through the link stays out of the map, and the next request for the same id begins from the
// test's own numbers again.
class CFakeMachine : public USP::IMachineDefaultFactory
{
public:
    void getMachineControlInputKeys(PARI::CParameterIdSet& keys) override { fill(inputs, keys); }
    void getMachineStateOutputKeys(PARI::CParameterIdSet& keys) override { fill(outputs, keys); }
    // The lookup uses operator[], which inserts an empty handle for an unknown id, and a later key
    // request would then list that id too. Ask for ids that the key getters have reported.
    USP::IOperandPtr getMachineControlInput(int id) override { return link(inputs[id]); }
    USP::IOperandPtr getMachineStateOutput(int id) override { return link(outputs[id]); }
    void setMachineDefaults(const PARI::IParameterSet&, const PARI::IParameterSet&) override {}
    void initialize() override {}

    std::map<int, PARI::CParameterHandle> inputs;
    std::map<int, PARI::CParameterHandle> outputs;

private:
    static USP::IOperandPtr link(const PARI::CParameterHandle& p)
    {
        return USP::IOperandPtr(
            new USP::CControlLink(PARI::CParameterHandle(PARI::CParameter::clone(p.get()))));
    }
    static void fill(const std::map<int, PARI::CParameterHandle>& map, PARI::CParameterIdSet& keys)
    {
        // Ids left in the set by the caller are dropped, so the result is exactly the map's keys.
        keys.clear();
        for (const auto& entry : map)
            keys.insert(entry.first);
    }
};

// Errors as "error <id> [<info>]"; warnings are let go.
class CErrorLog : public USP::IErrorHandler
{
public:
    void error(int id, const char* info) override
    {
        // The text is appended to a std::string, so info must not be null. The overloads without a
        // text pass "", which gives "error 25 []" for id 25.
        log.push_back("error " + std::to_string(id) + " [" + info + "]");
    }
    void error(int id, int, const char* info) override { error(id, info); }
    void error(int id, int) override { error(id, ""); }
    void error(int id, const PARI::CParameterPtr&) override { error(id, ""); }
    void error(int id) override { error(id, ""); }
    void warning(int, const char*) override {}
    void warning(int, int, const char*) override {}
    void warning(int, int) override {}
    void warning(int, const PARI::CParameterPtr&) override {}
    void warning(int) override {}

    std::vector<std::string> log;
};

// One line per record of a visual snapshot: "P index", "S index" (with " repeat" after each when
// asked) and a stitch "x y bx by s|m".
inline std::vector<std::string> snapshotLines(const MSBI::CSewCombinationStitches& records,
                                              bool withRepeats)
{
    // Walks pattern, segment and stitch in three nested loops, each with an iterator that has to
    // be set by its getFirst call before the first getNext. One pattern 0 with one segment 0 and
    // one move with zero deltas and balances gives "P 0", "S 0", "0 0 0 0 m"; a repeat count of 2
    // on the pattern makes the first line "P 0 2".
    std::vector<std::string> out;
    MSBI::CSewCombinationStitches::CPatternIterator p;
    records.getFirstPattern(p);
    MSBI::CSewPatternStitchesPtr pattern;
    while (records.getNextPattern(p, pattern))
    {
        out.push_back("P " + std::to_string(pattern->getPatternIndex()) +
                      (withRepeats ? " " + std::to_string(pattern->getRepeatCount()) : ""));
        MSBI::CSewPatternStitches::CSegmentIterator s;
        pattern->getFirstSegment(s);
        MSBI::CSewSegmentStitchesPtr segment;
        while (pattern->getNextSegment(s, segment))
        {
            out.push_back("S " + std::to_string(segment->getSegmentIndex()) +
                          (withRepeats ? " " + std::to_string(segment->getRepeatCount()) : ""));
            MSBI::CSewSegmentStitches::CSewStitchIterator i;
            segment->getFirstStitch(i);
            // A null pointer ends the stitches, whereas the two outer loops end on a false return.
            while (const auto* stitch = segment->getNextStitch(i))
            {
                // Default stream formatting keeps six significant digits of a floating-point
                // value, so smaller differences between two snapshots don't show.
                std::ostringstream line;
                line << stitch->getFirstDelta() << ' ' << stitch->getSecondDelta() << ' '
                     << stitch->getXBalance() << ' ' << stitch->getYBalance() << ' '
                     << (stitch->isMove() ? 'm' : 's');
                out.push_back(line.str());
            }
        }
    }
    return out;
}

} // namespace USPTest
