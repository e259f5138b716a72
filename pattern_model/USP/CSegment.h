// A stretch of stitches that the processor repeats as a unit, level 3 of the element tree: its
// actions as children, the reference operands that tie its X offset, X extent and Y extent to
// other elements, the properties it takes from other elements through operands (the
// referenced-property map), and its counter. Stored as "Segment" with "Title", "RefOffX",
// "RefExtX", "RefExtY", "RefProperty", "Property" and the actions as "Child"; reading refuses
// children that are not actions.
//
// Segments come from a pool of blocks of their own size. Used like the whole tree, by one
// thread at a time.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "pattern_model/USP/AAdvancedElement.h"

namespace USP
{

class COperandMap;

class CSegment : public AAdvancedElement
{
    CSMALLOBJECTPOOL_DECLARE(CSegment)

public:
    CSegment(float x, float y);
    ~CSegment() override;

    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return "Segment"; }
    void serializeAttributes(SERI::ISerContext& context) override;

    void acquireRefProperties(PARI::CParameterIdSet& ids) override;
    // Keeps an existing control input of the id.
    void addControlLink(int id, IOperandPtr link) override;
    // The own property, else the referenced one's parameter.
    void getOwnProperty(PARI::CParameterHandle& out, int id) override;
    PARI::CParameter* findOwnProperty(int id) override;
    void getOwnPropertyCopy(PARI::CParameterHandle& out, int id) override;
    int getSegmentCounter() override { return m_segmentCounter; }
    void setSegmentCounter(int counter) override { m_segmentCounter = counter; }
    IOperandPtr getRefExtX() override { return m_refExtX; }
    IOperandPtr getRefExtY() override { return m_refExtY; }
    IOperandPtr getRefOffX() override { return m_refOffX; }
    void setRefExtX(IOperandPtr operand) override { m_refExtX = operand; }
    void setRefExtY(IOperandPtr operand) override { m_refExtY = operand; }
    void setRefOffX(IOperandPtr operand) override { m_refOffX = operand; }
    IOperandPtr getRefProperty(int id) override;
    int getRefPropertyCount() override;
    // An empty map when the segment has none.
    const COperandMap& getRefPropertyMap() override;
    bool hasRefProperty(int id) override;
    bool hasProperty(int id) override;
    // Only property operations that hold a parameter are taken.
    bool setRefProperty(int id, IOperandPtr operand) override;
    void setRefPropertyMap(const COperandMap& map) override;
    void removeRefProperty(int id) override;
    bool hasReferenceX() override { return !m_refOffX.isNull() || !m_refExtX.isNull(); }
    int getRepeatCount() override;
    int getRepeatRemainder() override;
    int getType() const override { return TYPE_SEGMENT; }
    bool getVerticalMirror(bool inherit) override;
    AElement* makeCopy() override;
    bool checkLevelSettings() override;
    bool traceIfInvalid() override;
    bool createControlLinks() override;
    bool removeControlLinks() override;
    // Arms the package-wide first count and clears the stitch counter (published in
    // stitch-counter recording).
    bool initializeCounters() override;

    virtual bool isTagged() { return m_tagged; }
    virtual void getRefControlInputOperand(IOperandPtr& out, int id);
    virtual void getRefStateOutputOperand(IOperandPtr& out, int id);

    bool checkRefPropertyControlLink(int id);
    bool isFullyReferencedInX() const { return !m_refOffX.isNull() && !m_refExtX.isNull(); }
    void releaseRefPropertyMap();
    COperandMap* getRefPropertyMapPointer() const { return m_refPropertyMap; }
    double getScaleRatioX() const { return m_scaleRatioX; }
    double getScaleRatioY() const { return m_scaleRatioY; }

    // ---- scaling (CSegmentScale.cpp) ----
    // The X limits, then (only when they succeeded) the Y limits.
    bool configureScale();
    // The permitted segment scale in X from machine, sewable and pattern width, the fixed-width
    // restriction output, scaleRatioX and the dynamic limits of SEW_SCALE_X. False on an
    // invalid or empty machine range.
    bool configureScaleX();
    // The same in Y from the published reference measure and the Y extrema; scaleRatioY is 1
    // until a reference measure is published.
    bool configureScaleY();
    // Narrows the own scale properties to what the actuators can reach.
    bool restrictScaleLimits();

    // ---- control links (CSegmentControlLinks.cpp) ----
    // Reacts to the links the segment observes: the sewable range, offset and scale inputs.
    void controlLinkChanged(int parameterId) override;
    bool createCounterControlLinks();
    bool createGeometryControlLinks();
    bool createLmsControlLinks();
    // The links of the referenced properties, taken over from the segments they belong to.
    bool createRefPropertyControlLinks();
    bool createRepeatControlLinks();
    // The scaler Y of a dynamic feed range.
    bool createScalerYOperand();
    bool createSelectiveBalanceStateOutputs();
    bool createSkipStitchesControlLink();
    bool createTaperingControlLinks();
    // Width, height and scaled length from the scalers and the design rectangle.
    bool processExtentOperands();
    bool removeCounterKeys();
    bool removeExtentOperands();
    bool removeGeometryKeys();
    bool removeLmsKeys();
    bool removeRefPropertyKeys();
    bool removeRepeatKeys();
    bool removeSelectiveBalanceKeys();
    bool removeSkipStitchesKeys();
    bool removeTaperingKeys();
    IOperandPtr getWidthOperand() const { return m_widthOperand; }
    IOperandPtr getHeightOperand() const { return m_heightOperand; }
    IOperandPtr getLmsCurrentLengthOperand() const { return m_lmsCurrentLengthOperand; }

    // ---- link builders (CSegmentLinkBuilders.cpp) ----
    // Own offset and scale defaults where they are missing, each a warning.
    void addMissingDefaultProperties();
    // The stitch-counter links, else the mm-counter links.
    void createCounterControlInputs();
    void createCounterStateOutputs();
    void createGeometryControlInputs();
    void createGeometryStateOutputs();
    void createLmsControlInputs();
    void createLmsLengthStateOutput();
    // The linked segment scale X, times -1 for each horizontal mirror flag that is set.
    void createMirrorScalerXOperand();
    // The linked segment scale Y, times -1 for each allowed reverse flag that is set.
    void createReverseScalerYOperand();
    void createTranslatorXOperand();

    // ---- repeat conditions (CSegmentRepeat.cpp) ----
    // Builds the condition of the first rule that applies (LMS, stitch counter, mm counter,
    // manual with tapering, manual, tapering, change, count, count or change) into the own
    // repeat condition; no rule leaves it as it is.
    void createRepeatCondition();
    IRepeatConditionPtr getOwnRepeatCondition() const { return m_ownRepeatCondition; }
    // An LMS recording is finished; an mm-counter recording when no programming sequence is
    // left.
    void checkRecordingFinished();
    // One programming sequence less, published; true when none is left.
    bool countDownProgrammingSequences();
    IOperandPtr getScaledLengthOperand() const { return m_scaledLengthOperand; }

    // ---- counters, recording and processing hooks (CSegmentCounters.cpp) ----
    // How many repeats the segment needs for its length; ratio is the exact quotient (the count
    // itself when there is none). A later length source overrides an earlier one.
    int getRepeatCountSnapshot(double& ratio);
    int getRepeatCountSnapshot() override;
    // Publishes SEW_RECORDING_OF_PATTERN_IS_FINISHED true.
    void signalRecordingFinished() override;
    bool prepareForProcessing() override;
    // Ends a recording that a segment change or the LMS marked as finishing.
    void processPendingChange() override;
    void resetCounters() override;
    void resetLmsCurrentLength() override;
    bool selectElementPointer(const CElementPointer& target, int mode) override;
    bool selectAll() override;
    void finishLmsRecording() override;
    // A segment change consumes a programming sequence: the stitch counter restarts, an mm
    // counter recording is marked as finishing.
    void updateRecordingState() override;
    void initializeOwn() override;
    // One repetition done: the stitch counter counts it, the remainder is announced.
    void releaseOwn() override;
    bool isRecordingFinishPending() const { return m_recordingFinishPending; }
    // The package-wide flag: the next stitch count starts from 0.
    static bool isFirstCountPending();

    // ---- tapering length (CSegmentTapering.cpp) ----
    void updateTaperingAngle(double angle) override;
    void updateTaperingCenterLine(double position) override;
    // L = width / tan(angle) / (2 - |centre|) into the own SEW_SEGMENT_LENGTH.
    void updateTaperingLength() override;
    // Every segment of the pattern, then the pattern's own segment lengths.
    void updateSiblingTaperingLengths();

    // ---- geometry (CSegmentGeometry.cpp) ----
    // The measures from the action steps: running X, Y measures from the second action on, FFX
    // and the skip flag; the end point is the sum of all steps.
    bool calculateExtents() override;
    // The extreme action coordinates of the pattern's segments that scale together with the
    // segment at segmentIndex (all of them for -1 or a fixed pattern extremum); values below
    // 0.001 in magnitude are ignored.
    void findCoordinateExtremaX(double& negativeMax, double& positiveMin, double& negativeMin,
                                double& positiveMax, int a, int segmentIndex) override;
    void findCoordinateExtremaY(double& negativeMax, double& positiveMin, double& negativeMin,
                                double& positiveMax, int a, int segmentIndex) override;
    // Whether one of the segment's reference operands points into the target.
    bool findElementPointer(const CElementPointer& target, int mode) override;
    bool getCurrentWidth(double& width) override;
    void getDesignRange(double& min, double& max) override;
    bool getHeight(double& height) override;
    bool getScaledExtendY(double& extent) override;
    bool getWidth(double& width) override;
    void getXAdjustedAccordingPatternSpaceSymmetry(double&) override {}
    void invertSegmentOffsetX() override;
    // Runs the path backwards from startX so that it ends at X 0; property sets of the inner
    // actions move one place along.
    void mirrorVertical(float startX, float other) override;
    bool needsFillGapY(double& gap, double& step, bool skip) override;
    // Adds the Y steps of the segment's actions.
    void sumActionStepsY(double& sum);

    // The scale and offset transfer between the segment's own properties and the control
    // inputs SEW_SCALE_X, SEW_SCALE_Y and SEW_OFFSET_X: forward when the links are made,
    // backward once the segment is processed, and the reactions to a changed input.
    void transferScaleAndOffsetForward();
    void transferScaleAndOffsetBackward();
    void onOffsetXChanged();
    void onScaleXChanged();
    void onScaleYChanged();
    void setScaleRatios(double x, double y)
    {
        m_scaleRatioX = x;
        m_scaleRatioY = y;
    }
    void setWidthOperand(const IOperandPtr& operand) { m_widthOperand = operand; }
    void setLmsCurrentLengthOperand(const IOperandPtr& operand)
    {
        m_lmsCurrentLengthOperand = operand;
    }
    void setHeightOperand(const IOperandPtr& operand) { m_heightOperand = operand; }

protected:
    PARI::CParameterHandle ownParameter(int id);
    // Observes the control input of the id found on the segment or upwards.
    void observeEffective(int id);
    IRepeatConditionPtr createChangeRepeatCondition();
    IRepeatConditionPtr createCountedRepeatCondition();
    IRepeatConditionPtr createCountedOrChangeRepeatCondition();
    IRepeatConditionPtr createManualRepeatCondition();
    IRepeatConditionPtr createLmsRepeatCondition();
    IRepeatConditionPtr createMmCounterRepeatCondition();
    IRepeatConditionPtr createStitchCounterRepeatCondition();
    IRepeatConditionPtr createLengthRepeatCondition();
    IRepeatConditionPtr changeTrigger();
    IOperandPtr controlInput(int id);
    IOperandPtr stateOutput(int id);
    bool hasOwnProperty(int id);
    // The reactions of controlLinkChanged.
    void onSegmentChangeChanged();
    void updateRepeatRemainder();
    void updateDynamicFeedRange();
    void onLmsCurrentLengthChanged();
    void updateAccumulatedLength();
    // The reference operands in the order they are bound and resolved: X offset, X extent,
    // Y extent (each when set), then the referenced properties by ascending id.
    std::vector<IOperandPtr> referenceOperands() const;
    // The scaled length: the Y of the end point times the scaler.
    void rebuildScaledLength(const IOperandPtr& scaler);
    // The LMS count, or with remainder the count still to sew; 9999 when undetermined.
    int lmsQuotient(bool remainder);
    int stitchCounterCount();

    // Publishes a clone of the control input with the limits to the owner, then sets them on
    // the input itself.
    bool publishScaleInputLimits(int inputId, double min, double max);
    void refOwner(IOperandPtr& out, int id, bool controlInput);

    IOperandPtr m_heightOperand;
    IOperandPtr m_scaledLengthOperand;
    IOperandPtr m_refExtX;
    IOperandPtr m_refExtY;
    IOperandPtr m_refOffX;
    PARI::CParameterHandle m_lastRepeatCount;
    double m_scaleRatioX = 1.0;
    double m_scaleRatioY = 1.0;
    IOperandPtr m_widthOperand;
    bool m_recordingFinishPending = false;
    int32_t m_segmentCounter = 1;
    bool m_tagged = false;
    IOperandPtr m_lmsCurrentLengthOperand;
    COperandMap* m_refPropertyMap = nullptr;
};

} // namespace USP
