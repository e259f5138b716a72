// One stitch pattern, level 2 of the element tree: its segments as children, its title and
// properties, the serialisation frame (object id, version 2), its repeat condition and the
// table of its reactions to changed control links. Stored as "Pattern" with "Title",
// "Property" and the segments as "Child"; reading adds the four change-offset properties a
// stored pattern may leave out, and refuses children that are not segments.
//
// Patterns come from a pool of blocks of their own size. Used like the whole tree, by one
// thread at a time.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "pattern_model/USP/AAdvancedElement.h"

namespace USP
{

class CPattern : public AAdvancedElement
{
    CSMALLOBJECTPOOL_DECLARE(CPattern)

public:
    CPattern(float x, float y);
    ~CPattern() override;

    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return "Pattern"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    int32_t getVersion() const override { return m_version; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    void setVersion(int32_t version) override { m_version = version; }

    void applyPatternChanges() override;
    float getFirstAbsoluteX() override { return m_firstAbsoluteX; }
    float getLastAbsoluteX() override { return m_lastAbsoluteX; }
    void setFirstAbsoluteX(float x) override { m_firstAbsoluteX = x; }
    void setLastAbsoluteX(float x) override { m_lastAbsoluteX = x; }
    int getRepeatCount() override;
    int getRepeatRemainder() override;
    int getRepeatCountSnapshot() override;
    int getType() const override { return TYPE_PATTERN; }
    bool getVerticalMirror(bool inherit) override;
    // True as soon as one segment is referenced in X; false for an empty segment slot.
    bool hasReferenceX() override;

    // ---- geometry (CPatternGeometry.cpp) ----
    // The measures from the segments, each placed at the end of the one before; the origin is
    // always inside the rectangle.
    bool calculateExtents() override;
    // The segments' extreme action coordinates merged outwards into the four values.
    void findCoordinateExtremaX(double& negativeMax, double& positiveMin, double& negativeMin,
                                double& positiveMax, int a, int segmentIndex) override;
    void findCoordinateExtremaY(double& negativeMax, double& positiveMin, double& negativeMin,
                                double& positiveMax, int a, int segmentIndex) override;
    double getAscender() override;
    double getDescender() override;
    void getDesignRange(double& from, double& to) override;
    // Inverts every segment's X offset and the pattern's own.
    void invertSegmentOffsetX() override;
    // Runs every segment backwards, each from the first stitch of its neighbour in the current
    // order (the last from the first); the order flips with every run.
    void mirrorVertical(float startX, float other) override;
    AElement* makeCopy() override;
    bool prepareForProcessing() override;
    void processPendingChange() override;
    bool checkLevelSettings() override;
    bool traceIfInvalid() override;
    void releaseOwn() override;
    bool createControlLinks() override;
    bool removeControlLinks() override;
    // The segments' LMS lengths and counters, then the programming sequences back to their
    // number.
    bool initializeCounters() override;
    void resetCounters() override;
    void resetLmsCurrentLength() override;
    // Withdraws the request for securing stitches from the processor.
    void checkSecuringStitches() override;

    void controlLinkChanged(int parameterId) override;

    // ---- lengths and tapering (CPatternLength.cpp) ----
    // Rounds length to a whole number of units (up on roundUp, or when the rest is more than
    // half a unit); remainder is what was taken off, negative when rounded up. A unit of 0 or
    // less changes nothing.
    static void roundToRepeatUnit(double& length, double unit, double& remainder, bool roundUp);
    // The total length as intro, whole main units and finish, published; the main segment's
    // length or mm-counter amount follows.
    void updatePatternLength(bool roundUp) override;
    void updatePatternTaperingLengthRecordingResult(bool final) override;
    void updateRecordingState() override;
    void updateTaperingLength() override;
    // Shares the total length out: the main segment gets what intro and finish leave.
    void updateSegmentLengths() override;

    virtual bool createRepeatCondition();
    // Adds the scale and offset properties processing needs and a file may leave out, each
    // with warning 2; marks the special pattern types of combination mode.
    void addMissingProperties();
    // The segments that change on a user length: SEW_SEGMENT_CHANGE with a counter amount.
    int countUserLengthSegments();

    // The reactions of the link table; their rules live with the pattern's scaling, lengths,
    // counters and tapering.
    virtual void onCounterSequencesChanged();
    virtual void onTaperingCenterLineChanged();
    virtual void onTaperingAngleChanged();

    // ---- scale limits (CPatternScale.cpp) ----
    // Narrows the own scale properties to the design range and what the actions allow (Y only
    // for a pattern not referenced in X).
    bool applyScaleRestrictions();
    // X, then Y when X succeeded.
    bool updateScaleRanges();
    // The dynamic limits of SEW_SCALE_X (fractions of the machine width) and of the own scale
    // output (multiples of the design width) from the machine, sewable and pattern widths; sets
    // designScaleFactorX. False on an inverted or empty range.
    bool updateScaleRangeX();
    // The same in Y from the published reference measure; sets designScaleFactorY.
    bool updateScaleRangeY();

    // ---- scale links and operands (CPatternScaleLinks.cpp) ----
    void createScaleControlLinks();
    void createScaleStateOutputs();
    // The X scale, negated once for each active horizontal mirror.
    void createScalerXOperand();
    // The Y scale (1 without an output), negated for each allowed reverse.
    void createScalerYOperand();
    void createTranslatorXOperand();
    void copyOffsetToControlLink();
    // The own scale layers divided by the design factors into the machine's scale inputs.
    void copyScalesToControlLinks();

    // ---- control links and counters (CPatternControlLinks.cpp) ----
    virtual bool createCounterControlLinks();
    virtual bool createGeometryControlLinks();
    virtual bool createSkipStitchesControlLink();
    virtual bool createPatternInfoStateOutputs();
    virtual bool createAccessoryControlLinks();
    virtual bool createManualControlLink();
    virtual bool createLmsControlLinks();
    virtual bool createRepeatControlLinks();
    virtual bool createSecuringStitchesControlLinks();
    // A missing tapering property is added with warning 2 and gets its link next time.
    virtual bool createTaperingControlLinks();
    virtual bool removeCounterKeys();
    virtual bool removeGeometryKeys();
    virtual bool removePatternInfoKeys();
    virtual bool removeAccessoryKeys();
    virtual bool removeManualKeys();
    virtual bool removeLmsKeys();
    virtual bool removeRepeatKeys();
    virtual bool removeSecuringStitchesKeys();
    virtual bool removeTaperingKeys();
    void resetCounterSequences();
    // The remainder follows the change of the count, at least 1 and at most the count (0 for
    // an endless count); a pending temporary break at the end is cancelled.
    virtual void onRepeatCountChanged();
    virtual void onOffsetXChanged();
    virtual void onScaleXChanged();
    virtual void onScaleYChanged();
    bool syncScaleControlLinks();
    bool syncOffsetControlLink();
    PARI::CParameterHandle getLastRepeatCount() const { return m_lastRepeatCount; }

    bool isSpecialType() const { return m_specialType; }
    bool getStoredVerticalMirror() const { return m_storedVerticalMirror; }
    double getDesignScaleFactorX() const { return m_designScaleFactorX; }
    double getDesignScaleFactorY() const { return m_designScaleFactorY; }

protected:
    float m_firstAbsoluteX = 0.0F;
    bool m_specialType = false;
    float m_lastAbsoluteX = 0.0F;
    uint16_t m_objectId = 0;
    double m_designScaleFactorX = 1.0;
    double m_designScaleFactorY = 1.0;
    int32_t m_version = 2;
    bool m_storedVerticalMirror = false;
    PARI::CParameterHandle m_lastRepeatCount;
};

} // namespace USP
