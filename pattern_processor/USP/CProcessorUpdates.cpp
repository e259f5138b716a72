// The processor's special command sources. Two compilers turn the first segment of a small
// combination into commands: dual-layered replay commands for the sewing controller's tie-up
// and add-on suppliers, and the program-wide securing data that the command creator replays.
// While sewing, the walk keeps two look-back copies of its iterator so that the stitch it has
// just left can be re-issued as a pair of update commands, and it hands its next sew command
// out in equal feed steps that fit the machine's feed ranges: the previous update command
// accumulates what was handed out until the move is complete within 0.01 mm. Sewing
// controller's thread; the securing data is shared and not locked.
#include "pattern_processor/USP/CProcessor.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/IOperand.h"

#include <cmath>

namespace USP
{

namespace
{

// A feed step is complete when the handed-out feed is this close to the move.
constexpr double kFeedCompletion = 0.01;
// Commands hold feeds on this grid: a bound below it cannot carry a step that makes progress.
constexpr double kFeedGrid = 0.001;

// What the compilers take from a combination: the first pattern's first segment.
struct SCompileInput
{
    AElement* pattern = nullptr;
    AElement* segment = nullptr;
    int actions = 0;
    int32_t repeatCount = 1;
    bool hasBreak = false;
    int32_t breakAtEnd = 0;
};

enum ECompileCheck
{
    eCompilable,
    eNoCombination,
    eNoPattern,
    eNoSegment,
    eTooFewActions
};

ECompileCheck readCompileInput(const AElementPtr& combination, SCompileInput& input)
{
    if (combination.isNull())
    {
        return eNoCombination;
    }
    input.pattern = combination->getChild(0);
    if (input.pattern == nullptr)
    {
        return eNoPattern;
    }
    input.segment = input.pattern->getChild(0);
    if (input.segment == nullptr)
    {
        return eNoSegment;
    }
    input.actions = input.segment->getChildCount();
    if (input.actions < 2 || input.segment->getChild(0) == nullptr)
    {
        return eTooFewActions;
    }
    input.hasBreak = input.pattern->getOwnLong(PARI::SEW_BREAK_AT_END, input.breakAtEnd);
    input.segment->getOwnLong(PARI::SEW_SEGMENT_REPEAT_COUNT, input.repeatCount);
    return eCompilable;
}

double feedXOf(AElement* element)
{
    const auto* action = dynamic_cast<const CAction*>(element);
    return action != nullptr ? action->getFfx() : 0.0;
}

bool operandValue(const IOperandPtr& link, double& value)
{
    if (link.isNull())
    {
        return false;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        return false;
    }
    value = parameter->getValue(PARI::TEMP, true)->getDouble();
    return true;
}

// Equal steps of a move (a magnitude) within a bound (a magnitude). A bound that cannot hold
// a step, above all the 0 of a range without a value, hands the move out in one step.
double stepCount(double move, double bound)
{
    if (move <= bound || bound < kFeedGrid)
    {
        return 1.0;
    }
    return std::floor(move / bound) + 1.0;
}

// Whether the feed handed out has reached the move, within the completion mark: feed Y only
// once past the mark, feed X already at it.
bool targetReached(double target, double handedOut, bool strict)
{
    if (target >= 0.0)
    {
        const double mark = target - kFeedCompletion;
        return strict ? handedOut > mark : handedOut >= mark;
    }
    return handedOut < target + kFeedCompletion;
}

// Whether the feed handed out, the step included, completes the move.
bool passedMark(double target, double handedOut)
{
    return target >= 0.0 ? handedOut > target - kFeedCompletion
                         : handedOut < target + kFeedCompletion;
}

double equalStep(double target, double min, double max)
{
    return target >= 0.0 ? target / stepCount(target, max) : target / stepCount(-target, -min);
}

} // namespace

bool CProcessor::compileToDualLayeredCommands(AElementPtr combination,
                                              std::list<CCommandPtr>& commands)
{
    static const char* const kInfo = "CProcessor::compileToDualLayeredCommands()   ";
    SCompileInput input;
    switch (readCompileInput(combination, input))
    {
    case eNoCombination:
        reportError(55,
                    "CProcessor::compileToDualLayeredCommands()  pCombination.isNull() == true");
        return false;
    case eNoPattern:
        reportError(55, kInfo, combination.get());
        return false;
    case eNoSegment:
        reportError(55, kInfo, input.pattern);
        return false;
    case eTooFewActions:
        reportError(55, kInfo, input.segment);
        return false;
    case eCompilable:
        break;
    }
    double xMin = 0.0;
    double xMax = 0.0;
    getMachineXRange(xMin, xMax);
    commands.clear();
    CCommandPtr last;
    for (int32_t repetition = 0; repetition < input.repeatCount; ++repetition)
    {
        // Each command stands where the needle was before its action and carries the preceding
        // action's X, with the Y and feed X of its own action.
        double runningX = 0.0;
        double previousX = 0.0;
        for (int j = 0; j < input.actions; ++j)
        {
            AElement* action = input.segment->getChild(j);
            if (j == 0)
            {
                runningX = action->getX();
                previousX = runningX;
                continue;
            }
            if (action != nullptr)
            {
                last = CCommand::create(eSew, runningX, previousX, action->getY(), xMin, xMax,
                                        feedXOf(action));
                previousX = action->getX();
                runningX += action->getX();
            }
            if (last.isNull())
            {
                continue;
            }
            if (input.hasBreak && j == input.actions - 1)
            {
                last->setMyBreakAtEnd(input.breakAtEnd);
            }
            commands.push_back(last);
        }
    }
    return true;
}

bool CProcessor::compileToSecuringData(AElementPtr combination)
{
    SCompileInput input;
    if (readCompileInput(combination, input) != eCompilable)
    {
        // The securing data in use stays as it is.
        reportError(55, "CProcessor::compileToSecuringData()");
        return false;
    }
    double xMin = 0.0;
    double xMax = 0.0;
    getMachineXRange(xMin, xMax);
    std::vector<CCommandPtr> data;
    for (int32_t repetition = 0; repetition < input.repeatCount; ++repetition)
    {
        // Each command moves by its action's own X and stands where that move ends; no feed X.
        double runningX = input.segment->getChild(0)->getX();
        for (int j = 1; j < input.actions; ++j)
        {
            AElement* action = input.segment->getChild(j);
            if (action == nullptr)
            {
                continue;
            }
            runningX += action->getX();
            CCommandPtr command =
                CCommand::create(eSew, runningX, action->getX(), action->getY(), xMin, xMax, 0.0);
            if (input.hasBreak && j == input.actions - 1)
            {
                command->setMyBreakAtEnd(input.breakAtEnd);
            }
            data.push_back(command);
        }
    }
    CCommandCreator::securingData().swap(data);
    return true;
}

void CProcessor::getUpdateCommands(std::list<CCommandPtr>& commands)
{
    double xMin = 0.0;
    double xMax = 0.0;
    getMachineXRange(xMin, xMax);
    CCommandPtr previous = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, xMin, xMax, 0.0);
    CCommandPtr current = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, xMin, xMax, 0.0);
    int patternIndex = -1;
    int segmentIndex = -1;
    int actionIndex = -1;
    m_iterator.getPosition(patternIndex, segmentIndex, actionIndex);
    commands.clear();

    // The next assembled sew command of a copy; absorbStart follows the copy's action index
    // unless it is forced.
    auto nextOf = [](const CCommandIterator& source, bool noAssembling, bool forceAbsorb) {
        CCommandIterator copy(source);
        if (noAssembling)
        {
            copy.setNoAssembling();
        }
        int p = -1;
        int s = -1;
        int a = -1;
        copy.getPosition(p, s, a);
        CCommandPtr command;
        bool lastPattern = false;
        bool lastAction = false;
        bool lastActionOfPattern = false;
        copy.getNextUpdatedAssembledSewCommand(command, forceAbsorb || a >= 0, lastPattern,
                                               lastAction, lastActionOfPattern);
        return command;
    };
    if (m_secondLookBackIterator != nullptr)
    {
        CCommandPtr command = nextOf(*m_secondLookBackIterator, false, false);
        if (!command.isNull())
        {
            previous = command;
        }
    }
    if (m_lookBackIterator != nullptr)
    {
        CCommandPtr command = nextOf(*m_lookBackIterator, false, true);
        if (!command.isNull())
        {
            current = command;
        }
    }
    m_iterator.makeDualLayered(previous);
    m_iterator.makeDualLayered(current);

    double angle = 0.0;
    double value = 0.0;
    if (operandValue(findControlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE), value))
    {
        angle += value;
    }
    if (operandValue(findControlLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE), value))
    {
        angle += value;
    }
    previous->setMyAngle(angle);
    current->setMyAngle(angle);
    m_iterator.rotate(previous);
    m_iterator.rotate(current);

    m_currentUpdateCommand = CCommandPtr(CCommand::clone(current.get()));
    if (!splitFeedStep(m_currentUpdateCommand, m_previousUpdateCommand))
    {
        current = m_currentUpdateCommand;
    }

    if (m_patternStartIterator != nullptr)
    {
        bool finalizing = true;
        IOperandPtr finalize = findStateOutput(PARI::SEW_FINALIZE_PATTERN);
        if (!finalize.isNull())
        {
            PARI::CParameterHandle parameter = finalize->getParameter();
            if (PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
            {
                finalizing = parameter->getValue(PARI::TEMP, true)->getBool();
            }
        }
        CCommandPtr start = finalizing ? nextOf(*m_patternStartIterator, true, false) : previous;
        double startX = 0.0;
        if (!start.isNull())
        {
            m_iterator.getCreator().setLastCommand(start);
            startX = start->getMyAbsX();
        }
        if (actionIndex == 1)
        {
            previous->setMyAbsX(startX);
        }
    }
    commands.push_back(previous);
    commands.push_back(current);
    m_iterator.setLastAbsX(current->getMyAbsX());
}

CCommandPtr CProcessor::computeNextSewCommand(bool silent)
{
    if (m_lookBackIterator != nullptr)
    {
        if (m_secondLookBackIterator == nullptr)
        {
            m_secondLookBackIterator = std::make_unique<CCommandIterator>(*m_lookBackIterator);
        }
        else
        {
            *m_secondLookBackIterator = *m_lookBackIterator;
        }
    }
    if (m_lookBackIterator == nullptr)
    {
        m_lookBackIterator = std::make_unique<CCommandIterator>(m_iterator);
    }
    else
    {
        *m_lookBackIterator = m_iterator;
    }
    if (m_secondLookBackIterator == nullptr)
    {
        m_secondLookBackIterator = std::make_unique<CCommandIterator>(*m_lookBackIterator);
    }
    CCommandPtr command;
    bool lastPattern = false;
    bool lastAction = false;
    bool lastActionOfPattern = false;
    m_iterator.getNextDualLayeredCommand(command, silent, lastPattern, lastAction,
                                         lastActionOfPattern);
    return command;
}

CCommandPtr CProcessor::getUpdatedSewCommand(bool silent)
{
    CElementPointer old(m_iterator.getPosition());
    if (m_pendingSewCommand.isNull())
    {
        m_pendingSewCommand = computeNextSewCommand(silent);
        m_previousUpdateCommand->setMyFFX(0.0);
        m_previousUpdateCommand->setMyFFY(0.0);
    }
    if (!m_pendingSewCommand.isNull())
    {
        m_currentUpdateCommand = CCommandPtr(CCommand::clone(m_pendingSewCommand.get()));
        if (splitFeedStep(m_currentUpdateCommand, m_previousUpdateCommand))
        {
            m_pendingSewCommand.reset();
        }
    }
    if (m_processed)
    {
        scopeTransition(old, m_iterator.getPosition());
    }
    return CCommandPtr(CCommand::clone(m_currentUpdateCommand.get()));
}

void CProcessor::dropPendingCommands()
{
    m_currentCommand.reset();
    m_pendingSewCommand.reset();
}

void CProcessor::feedRange(int id, double& min, double& max)
{
    min = 0.0;
    max = 0.0;
    IOperandPtr link = findControlLink(id);
    if (link.isNull())
    {
        return;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true) ||
        parameter->getMin() == nullptr || parameter->getMax() == nullptr)
    {
        return;
    }
    min = parameter->getMin()->getDouble();
    max = parameter->getMax()->getDouble();
}

bool CProcessor::splitFeedStep(const CCommandPtr& command, const CCommandPtr& previous)
{
    bool complete = true;
    auto axis = [&](int rangeId, bool strict, double (CCommand::*get)() const,
                    void (CCommand::*set)(double)) {
        const double target = (command.get()->*get)();
        const double handedOut = (previous.get()->*get)();
        if (targetReached(target, handedOut, strict))
        {
            (command.get()->*set)(0.0);
            return;
        }
        double min = 0.0;
        double max = 0.0;
        feedRange(rangeId, min, max);
        const double step = equalStep(target, min, max);
        (command.get()->*set)(step);
        (previous.get()->*set)(handedOut + step);
        complete = passedMark(target, (previous.get()->*get)()) && complete;
    };
    axis(PARI::SEW_MACHINE_RANGE_FFX, false, &CCommand::getMyFFX, &CCommand::setMyFFX);
    axis(PARI::SEW_MACHINE_RANGE_Y, true, &CCommand::getMyFFY, &CCommand::setMyFFY);
    if (!complete)
    {
        command->setKind(eMoveDualLayered);
    }
    return complete;
}

} // namespace USP
