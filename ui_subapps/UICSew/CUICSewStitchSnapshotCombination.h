// The user interface's picture of the combination the sewing controller has loaded, and the
// user's handle on it. The controller posts its stitches on the bus (MsgSewStitchSnapShot, the
// whole combination or what changed); the combination keeps one pattern preview per pattern
// index, chained so that each starts where the one before ends, and draws them all. It follows
// the published position of the machine in the combination (pattern, segment, repetition,
// action) and a few display settings, and computes the program-wide display width from the
// presser foot's and the machine's width ranges.
//
// As a value model its value is the current pattern index and its items are the patterns.
// Choices travel back to the controller only as change requests (pattern 69, and, by pointer,
// the offsets 382 and 383) and removals as MsgSewRemovePatternFromCombination; the stored index
// moves at once, and the published answer may set it again.
//
// A reactive bus handler on the window thread: snapshots taken on the bus thread are handled
// there; parameter changes, drawing and the user's choices run there too. Its thing part holds
// one reference to its value model part from createThings to terminate; when the last
// reference goes, the reactive terminates and the framework deletes it on its thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFActionCB.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotPattern.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <cstdint>
#include <vector>

namespace UICSew
{

class CUICSewStitchSnapshotCombination
    : public CUICSewStitchSnapshot,
      public UIF::CUIFValueModel,
      public UICI::IUIReactiveAndMsgHandler,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public CUICSewStitchSnapshotPattern::IOwner
{
public:
    using CPattern = CUICSewStitchSnapshotPattern;

    // The insertion position as a value: -1 before the first pattern, else the current index.
    class CModelPatternPosition : public UIF::CUIFValueModel
    {
    public:
        explicit CModelPatternPosition(CUICSewStitchSnapshotCombination* combination);
        float getMaximum() override;
        float getMinimum() override;
        float getValue() override;
        void setValue(float value) override;

    private:
        CUICSewStitchSnapshotCombination* m_combination;
    };

    // The value model of the current pattern, or the answers of none.
    class CModelSelectedPattern : public UIF::CUIFValueModel
    {
    public:
        explicit CModelSelectedPattern(CUICSewStitchSnapshotCombination* combination);
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        UIF::CUIFPresentationModel* getItem(float value) override;
        float getMaximum() override;
        float getMinimum() override;
        float getValue() override;
        void setValue(float value) override;

    private:
        CPattern* current();
        CUICSewStitchSnapshotCombination* m_combination;
    };

    // The current position counted over stitch patterns only (function patterns left out).
    class CModelRealPatternPosition : public UIF::CUIFValueModel
    {
    public:
        explicit CModelRealPatternPosition(CUICSewStitchSnapshotCombination* combination);
        float getMaximum() override;
        float getMinimum() override { return 0.0f; }
        float getValue() override;
        void setValue(float value) override;

    private:
        CUICSewStitchSnapshotCombination* m_combination;
    };

    class CActionKeepRecentBalancedSegments : public UICI::IUIAction
    {
    public:
        CActionKeepRecentBalancedSegments(CUICSewStitchSnapshotCombination* combination, bool copy);
        void doExecute(int argument) override;

    private:
        CUICSewStitchSnapshotCombination* m_combination;
        bool m_copy;
    };

    class CActionSelectPattern : public UIF::IUIFActionPosCB
    {
    public:
        explicit CActionSelectPattern(CUICSewStitchSnapshotCombination* combination);
        void execute(UIF::CUIFWidget* widget, int x, int y) override;

    private:
        CUICSewStitchSnapshotCombination* m_combination;
    };

    // Moves only while the pointing device is pressed.
    class CActionMovePattern : public UIF::IUIFActionPosCB
    {
    public:
        explicit CActionMovePattern(CUICSewStitchSnapshotCombination* combination);
        void execute(UIF::CUIFWidget* widget, int x, int y) override;

    private:
        CUICSewStitchSnapshotCombination* m_combination;
    };

    // On the thread (null: given later by setThread); the display width is brought up to date.
    explicit CUICSewStitchSnapshotCombination(OMThread* thread);
    ~CUICSewStitchSnapshotCombination() override;

    // Snapshot.
    void drawContent(CTransformation& t, PegThing* widget, bool single) override;
    void getExtent(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY,
                   bool referenceBalance, bool single) override;
    bool hasSidewayMotion() override;
    void changed() override;
    virtual CModelSelectedPattern* getSelectedPatternModel() { return m_selectedModel; }

    // Value model: the current pattern index over the patterns.
    void destroy() override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override { return getDrawer(); }
    UIF::IUIFTextProvider* getTextProvider() override { return getExtentTextProvider(); }
    float getMaximum() override { return static_cast<float>(m_patterns.size()) - 1.0f; }
    float getMinimum() override { return 0.0f; }
    UIF::CUIFPresentationModel* getItem(float value) override;
    UIF::CUIFPresentationModel* getSelectedItem() override { return m_selectedModel; }
    float getValue() override { return static_cast<float>(m_currentIndex); }
    // The pattern index the controller published last (-1: none since the activation).
    int32_t getPublishedIndex() const { return m_publishedIndex; }
    // A different index is stored, shown and asked of the controller.
    void setValue(float value) override;

    // Reactive thing. The parameter receiver moves with the reactive.
    bool setThread(OMThread* thread) override;
    bool createThings() override;
    void terminate() override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void startThings() override {}
    void terminateThings() override {}
    const char* getName() const override { return "CUICSewStitchSnaphsotCombination"; }
    void handle(MSBI::CMsgSewStitchSnapShot& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;

    // The owner's face for the patterns.
    int32_t getActionIndex() override { return m_actionIndex; }
    int32_t getSegmentIndex() override { return m_segmentIndex; }
    int32_t getSegmentRepetition() override { return m_segmentRepetition; }
    bool isInsertBeforeFirst() override { return m_insertBeforeFirst; }
    void setInsertBeforeFirst(bool before);

    // Merges a snapshot: complete ones replace everything, deltas update patterns by index.
    void onStitchSnapshot(const MSBI::CSewCombinationStitchesPtr& stitches, bool complete);
    // Index 0, no insertion before the first, no patterns.
    void clear();
    CPattern* findPattern(int32_t patternIndex) const;
    const std::vector<CPattern*>& getPatterns() const { return m_patterns; }
    // Removes the pattern at that list position (below 0: all) and tells the controller;
    // nothing at or past the number of patterns.
    void removePattern(int32_t index);
    void keepRecentBalancedSegments(bool copy);
    // The first stitch pattern under the pointer becomes the current one.
    void selectPatternAt(PegThing* widget, int16_t x, int16_t y);
    // Asks the controller to move the pattern by the pointer's way since the last position.
    void movePattern(PegThing* widget, int16_t x, int16_t y);
    // 5.5, 9 or 11 mm from the foot's and the machine's width ranges.
    void updateDisplayWidth();

    CModelPatternPosition* getPatternPositionModel() const { return m_positionModel; }
    CModelRealPatternPosition* getRealPatternPositionModel();
    CActionKeepRecentBalancedSegments* createActionKeepRecentBalancedSegments(bool copy);
    CActionSelectPattern* createActionSelectPattern();
    CActionMovePattern* createActionMovePattern();

private:
    // The value's observers and the three models.
    void notifyIndexChanged();
    // The position and the index as the controller published them last.
    void takePublishedPosition();
    void updateModels();
    void computeOrigins();
    void setCurrentIndex(int32_t index);

    bool m_insertBeforeFirst = false;
    bool m_showPenetrationPoints = false;
    bool m_hasPointer = false;
    int16_t m_pointerX = 0;
    int16_t m_pointerY = 0;
    int32_t m_actionIndex = 0;
    int32_t m_currentIndex = -1;
    // The pattern index the controller published last (-1 none).
    int32_t m_publishedIndex = -1;
    int32_t m_segmentIndex = 0;
    int32_t m_segmentRepetition = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    CModelPatternPosition* m_positionModel = nullptr;
    CModelRealPatternPosition* m_realPositionModel = nullptr;
    CModelSelectedPattern* m_selectedModel = nullptr;
    std::vector<CPattern*> m_patterns;
};

} // namespace UICSew
