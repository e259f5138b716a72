// The preview of one pattern of the loaded combination. Its owner (the combination snapshot)
// makes one per pattern index of the sewing controller's stitch snapshots, updates it with
// later ones and draws the patterns one after another, each from the origin the owner gives it.
//
// The pattern turns the bus's segments into stitch points: each stitch is a relative step, so
// the points are a running sum from the origin, walked once per repetition of the pattern and
// once per pass of each segment's repeat loop. With reference balance the steps keep the
// current segments' lengths but take the balance of a kept copy of the segments (the reference),
// which shows how a balance change altered the pattern. Drawing decorates the stitches after
// the widget's style word and the last published parameters (current pattern and segment in
// blue, red outside the allowed needle-bar range, twin and triple needle lines, penetration
// squares, the current stitch, the insertion bar, the icon of a function pattern).
//
// As a value model its items are its segments (CSegmentPresentationModel, each drawing the
// pattern with one segment set off) and setting its value asks the sewing controller for that
// segment. The owner is seen through IOwner only and holds the pattern's one reference; the
// pattern holds none on the owner. Window thread only.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "runtime/MSBI/CSewPatternStitches.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"

#include <cstdint>
#include <vector>

namespace UICSew
{

class CUICSewStitchSnapshotPattern
    : public CUICSewStitchSnapshot,
      public UIF::CUIFValueModel,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    // What a pattern needs of the combination it belongs to: the combination's value model
    // (current pattern index, index of the last pattern) and the machine's position in it.
    class IOwner
    {
    public:
        virtual ~IOwner() = default;
        virtual float getValue() = 0;
        virtual float getMaximum() = 0;
        virtual int32_t getActionIndex() = 0;
        virtual int32_t getSegmentIndex() = 0;
        virtual int32_t getSegmentRepetition() = 0;
        virtual bool isInsertBeforeFirst() = 0;
    };

    // One point of the walk: the segment's number in the walk (not reset when the pattern
    // repeats), the pass of the segment's repeat loop, whether the needle only moves there.
    struct CStitchPoint
    {
        int32_t segment;
        int32_t repetition;
        bool jump;
        int32_t x;
        int32_t y;
    };

    // One segment as a list item: the whole pattern fitted into the widget, that segment set
    // off in colour.
    class CSegmentPresentationModel : public UIF::CUIFDefaultPresentationModel
    {
    public:
        class CDrawer : public UIF::IUIFBitmapProvider
        {
        public:
            explicit CDrawer(CSegmentPresentationModel* model) : m_model(model) {}
            void drawMissing(PegThing* widget) override;
            PegBitmap* getBitmap() override { return nullptr; }

        private:
            CSegmentPresentationModel* m_model;
        };

        // A null pattern is a broken invariant; no reference is held on it.
        CSegmentPresentationModel(CUICSewStitchSnapshotPattern* pattern, int32_t segment);
        ~CSegmentPresentationModel() override;

        UIF::IUIFBitmapProvider* getBitmapProvider() override { return m_drawer; }
        int32_t getSegment() const { return m_segment; }
        void drawSegmentPreview(PegThing* widget);

    private:
        int32_t m_segment;
        CDrawer* m_drawer;
        CUICSewStitchSnapshotPattern* m_pattern;
    };

    // A null owner or data is a broken invariant.
    CUICSewStitchSnapshotPattern(IOwner* owner, const MSBI::CSewPatternStitchesPtr& data);
    ~CUICSewStitchSnapshotPattern() override;

    void drawContent(CTransformation& t, PegThing* widget, bool single) override;
    void getExtent(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY,
                   bool referenceBalance, bool single) override;
    bool hasSidewayMotion() override { return m_hasSidewayMotion; }
    bool mayRotate() override { return m_mayRotate; }
    void changed() override { notifyObservers(); }
    // The pattern with one segment set off; function patterns are drawn too.
    virtual void drawSegment(int32_t segment, CTransformation& t, PegThing* widget);

    UIF::IUIFBitmapProvider* getBitmapProvider() override { return getDrawer(); }
    // The owner's current pattern is this one.
    bool isHighlighted() override;
    // The number of segments.
    float getMaximum() override;
    float getMinimum() override { return 0.0f; }
    // A new segment item (count 0).
    UIF::CUIFPresentationModel* getItem(float value) override;
    float getDisplayValue() override { return static_cast<float>(m_patternIndex) + 1.0f; }
    // The machine's current segment, as the owner last heard it.
    float getValue() override;
    // Asks the sewing controller for the segment; nothing is stored here.
    void setValue(float value) override;

    // Merges bus data: segments replace those of the same index, new ones are appended.
    void update(const MSBI::CSewPatternStitchesPtr& data);
    // The walk from the origin; once with single, else getRepetitionCount times.
    void getPoints(bool referenceBalance, bool single, std::vector<CStitchPoint>& out);
    void getOrigin(int32_t& x, int32_t& y) const
    {
        x = m_originX;
        y = m_originY;
    }
    void setOrigin(int32_t x, int32_t y)
    {
        m_originX = x;
        m_originY = y;
    }
    uint16_t getPatternIndex() const { return m_patternIndex; }
    // 10 for a repetition count of 0.
    int32_t getRepetitionCount() const { return m_repetitionCount == 0 ? 10 : m_repetitionCount; }
    int32_t getPatternType() const { return m_patternType; }
    // Adds the pattern's total step, every repetition and every pass of every segment.
    void addDisplacement(int32_t& x, int32_t& y) const;
    // Drops the reference copy; with copy, takes the current segments as the new one.
    void keepReferenceSegments(bool copy);
    void setShowPenetrationPoints(bool show);
    bool getShowPenetrationPoints() const { return m_showPenetrationPoints; }
    // Repeat count - 1 of the first segment with that index; 0 without one.
    int32_t getLastRepetition(int32_t segmentIndex) const;
    size_t getSegmentCount() const { return m_segments.size(); }

    // Types 31, 32, 35 and 44: no stitches of their own, shown by an icon.
    static bool isFunctionPattern(int32_t type);

private:
    // The owner's current pattern, action, segment and repetition, read once per drawing.
    struct CPosition
    {
        int32_t current;
        int32_t last;
        int32_t action;
        int32_t segment;
        int32_t repetition;
    };

    void buildPoints(int mode, bool single, int32_t x0, int32_t y0, std::vector<CStitchPoint>& out);
    CPosition position();
    void drawPositionBar(PegThing* widget);
    // Draws the current-stitch square; false when the walk found no point to draw at.
    void drawCurrentStitch(const std::vector<CStitchPoint>& points, const CPosition& at,
                           CTransformation& t, PegThing* widget, int frame, int half,
                           uint16_t frameColour, uint16_t fillColour, int kind, int offset);

    bool m_hasSidewayMotion = false;
    bool m_mayRotate = true;
    bool m_showPenetrationPoints = false;
    uint16_t m_patternIndex = 0;
    uint16_t m_repetitionCount = 1;
    int32_t m_patternType = MSBI::CSewPatternStitches::DEFAULT_PATTERN_TYPE;
    std::vector<MSBI::CSewSegmentStitchesPtr> m_segments;
    std::vector<MSBI::CSewSegmentStitchesPtr> m_referenceSegments;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    IOwner* m_owner;
};

} // namespace UICSew
