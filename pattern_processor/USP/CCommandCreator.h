// Turns the element at the command iterator's position into stitch commands: decides each
// command's kind, places the needle (design X scaled and placed inside the needle's X range,
// back to 0 at each segment end, tapered along a segment), and adds the stitches no element
// holds: the concatenation stitch at a pattern's end, the closing stitch after it, and the
// securing stitches replayed from the program-wide securing data. Copied by value with its
// iterator, so a look-ahead copy never disturbs the sewing walk. Sewing controller's thread.
#pragma once

#include "parameters/PARI/ValueGeneration.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_model/USP/LinkGeneration.h"
#include "pattern_model/USP/PropertyGeneration.h"
#include "pattern_processor/USP/CCommand.h"

#include <cstdint>
#include <vector>

namespace USP
{

class AElement;
class CProcessor;
class IElementPosition;

class CCommandCreator
{
public:
    // 0: the processor's own iterator; 1: its separate look-ahead and snapshot iterators;
    // 2: a fade look-ahead copy.
    enum EMode
    {
        eOwnMode = 0,
        eSeparateMode = 1,
        eLookAheadMode = 2
    };

    CCommandCreator() = default;

    void reset(bool combinationMode);
    void setProcessor(CProcessor* processor) { m_processor = processor; }
    void setXRange(double min, double max)
    {
        m_xMin = min;
        m_xMax = max;
    }
    double getXMin() const { return m_xMin; }
    double getXMax() const { return m_xMax; }
    bool isCombinationMode() const { return m_combinationMode; }
    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }
    void setNoAssembling(bool value) { m_noAssembling = value; }
    bool isNoAssembling() const { return m_noAssembling; }
    void setAccumulatedFfy(double value) { m_accumulatedFfy = value; }
    double getAccumulatedFfy() const { return m_accumulatedFfy; }
    AElement* getCurrentSegment() const { return m_segment; }
    void setCurrentSegment(AElement* segment) { m_segment = segment; }
    AElement* getCurrentPattern() const { return m_pattern; }
    AElement* getCurrentElement() const { return m_element; }

    void setCurrentElement(AElement* element, IElementPosition* position);
    // Places an action that a walk sewed before the current one, without making its command:
    // a walk rewound into a segment goes on from the needle position its actions reached.
    void passOver(AElement* action);
    void getNext(CCommandPtr& out, bool silent, bool updatingFadeAndBreak);
    // Inline: the walk asks it several times a stitch.
    bool hasNext() const
    {
        return m_element != nullptr && (m_commandsMade < m_commandsPerElement || m_replayActive ||
                                        (m_concatPending && m_pattern != nullptr));
    }
    void setLastCommand(const CCommandPtr& command);
    float getConcatenationAngle() const;
    bool isReplayingSecuringData() const { return m_replayActive; }
    bool hasEndPasses() const { return m_endPasses > 0; }

    // Needle geometry.
    double getMyAbsoluteX();
    void setMyAbsoluteX(double x);
    void createCommand(CCommandPtr& out);
    // The command of an action in the middle of the current segment, made as setCurrentElement
    // and getNext make it: action has no properties and no links of its own, is neither of
    // the segment's first two nor its last, and the current element's command is made. Always
    // a plain stitch. range: the machine's needle range when the caller has read it, else
    // read here. False, with nothing changed, where the creator's state asks for the full way
    // (a securing replay or concatenation under way, referenced or alphabet placement).
    bool makePlainStitch(AElement* action, IElementPosition* position, const double* range,
                         CCommandPtr& out);
    double placeX(double designX);
    void taperInSegment(const CCommandPtr& command);
    void taper(const CCommandPtr& command, double segmentLength, double accumulatedFfy,
               double scaledExtentY);

    // Whether the current segment is its pattern's first in sewing order, whose second action
    // may start the securing stitches.
    bool isInFirstSegment() const;

    static int kindOf(AElement* element);
    // The program-wide securing stitches; the processor fills them with the defaults.
    static std::vector<CCommandPtr>& securingData();
    static void setDefaultSecuringData(double machineXMin, double machineXMax);

private:
    void takeOperands(AElement* element);
    double placeAction(double x, int kind, AElement* element);
    double placeReferenced(double x, AElement* element);
    double scaled(double x);
    bool finalizeFlag(bool silent) const;
    void machineRange(double& min, double& max) const;
    CCommandPtr nextSecuringCommand(bool silent);
    void startReplay(const CCommandPtr& pending, double startX, bool silent, bool updating);
    int breakForConcatenation();
    bool isInLastSegment() const;

    CProcessor* m_processor = nullptr;
    IElementPosition* m_position = nullptr;
    AElement* m_element = nullptr;
    AElement* m_pattern = nullptr;
    AElement* m_segment = nullptr;
    int m_segmentCount = -1;
    int m_segmentIndex = -1;

    int m_mode = eOwnMode;
    bool m_combinationMode = false;
    bool m_noAssembling = false;
    bool m_actionSkip = false;

    int m_commandsPerElement = 1;
    int m_commandsMade = 0;

    double m_myAbsoluteX = 0.0;
    double m_designX = 0.0;
    double m_segmentXSum = 0.0;
    double m_placedX = 0.0;
    double m_lastTaperedX = 0.0;
    double m_accumulatedFfy = 0.0;
    double m_xMin = -10.0;
    double m_xMax = 10.0;
    double m_designMin = -10.0;
    double m_designMax = 10.0;
    double m_scaleFactor = 1.0;
    IOperandPtr m_scalerX;
    IOperandPtr m_scalerY;
    IOperandPtr m_refOffX;
    IOperandPtr m_refExtX;
    IOperandPtr m_translatorX;
    // The last reading of a held scaler or translator that reads the same while no value and
    // no operand list moves (a control link, or a linking operation on one); none kept while
    // generation is 0. Forgotten whenever the operands are taken again.
    struct SReading
    {
        const IOperand* operand = nullptr;
        uint64_t generation = 0;
        double value = 0.0;
        bool found = false;
    };
    SReading m_scalerXReading;
    SReading m_scalerYReading;
    SReading m_translatorXReading;
    static bool readHeld(const IOperandPtr& operand, SReading& reading, double& value)
    {
        if (operand.isNull())
        {
            return false;
        }
        if (reading.operand == operand.get() && reading.generation == PARI::valueGeneration())
        {
            value = reading.value;
            return reading.found;
        }
        return readAgain(operand, reading, value);
    }
    static bool readAgain(const IOperandPtr& operand, SReading& reading, double& value);
    // Whether the pattern has a segment change input of its own, kept while no link moves.
    // Inline where kept (every plain stitch asks it).
    bool patternHasSegmentChange()
    {
        if (m_segmentChangePattern == m_pattern && m_segmentChangeGeneration == linkGeneration())
        {
            return m_segmentChange;
        }
        return readSegmentChange();
    }
    bool readSegmentChange();
    const AElement* m_segmentChangePattern = nullptr;
    uint32_t m_segmentChangeGeneration = 0;
    bool m_segmentChange = false;
    // Whether the pattern or an element above it has the tapering property, kept while no
    // link, parentage or property set moves. Inline where kept.
    bool patternIsTapered()
    {
        if (m_taperingPattern == m_pattern && m_taperingLinkGeneration == linkGeneration() &&
            m_taperingPropertyGeneration == propertyGeneration())
        {
            return m_tapering;
        }
        return readTapering();
    }
    bool readTapering();
    const AElement* m_taperingPattern = nullptr;
    uint32_t m_taperingLinkGeneration = 0;
    uint32_t m_taperingPropertyGeneration = 0;
    bool m_tapering = false;
    double m_fillGapY = 0.0;
    double m_descender = 0.0;
    double m_baselinePosition = 0.0;
    bool m_isAlphabet = false;
    bool m_shiftedBaseline = false;

    double m_concatAbsX = 0.0;
    double m_concatAngle = 0.0;
    double m_concatFfx = 0.0;
    double m_concatFfy = 0.0;
    bool m_concatPending = false;
    bool m_firstStitchRemembered = false;
    CCommandPtr m_lastCommand;
    bool m_inFinalizedPattern = false;
    bool m_inUnfinalizedPattern = false;

    bool m_endFlag = true;
    std::size_t m_securingIndex = 0;
    int m_startPasses = 0;
    int m_endPasses = 0;
    double m_replayStartX = 0.0;
    bool m_replayActive = false;
    CCommandPtr m_pendingCommand;
};

} // namespace USP
