// Endless embroidery: the designs of the hoop repeated one below the other to fill the hoop, and
// small arrows (markers) stitched outside the filled area at which the user re-hoops the fabric
// and carries on. It keeps the fill settings (count of copies, gap between them, fit to the hoop),
// which markers to stitch and which reference link point the continuation uses, draws a preview
// of the filled hoop, fills the hoop with clones, adds the markers as designs of their own and
// sets the combined design's border reference points.
//
// Coordinates are hoop coordinates in 1/10 mm, y up. The fill area is the part of the hoop the
// copies may take: from the top and the bottom the first margin (from 25 mm in 1 mm steps) at
// which the centred stack's left edge lies in the hoop, and left and right as far out from the
// centre as the hoop reaches at that top. A position 1 to 8 names a point on a rectangle R, on
// the reference side and on the opposite (link) side, pushed out by the gap c:
//
//     position  reference point           link point
//        1      (left + 50, bottom)       (left + 50, top + c)          arrow up
//        2      (centre, bottom)          (centre, top + c)             arrow up
//        3      (right - 50, bottom)      (right - 50, top + c)         arrow up
//        4      (left, middle)            (right, middle)               arrow right
//        5      (right - 50, top)         (right - 50, bottom - c)      arrow down
//        6      (centre, top)             (centre, bottom - c)          arrow down
//        7      (left + 50, top)          (left + 50, bottom - c)       arrow down
//        8      (right, middle)           (left, middle)                arrow left
//
// c is the gap, or half of it when the gap is positive and markers lie both above and below.
// A fill that leaves no room (a fit scale of 0 or less: too many copies, or gaps taller than the
// fill area) keeps the designs' size, previews at scale 1 and shows the stack as out of the hoop.
//
// Made by the embroidery sub-application with the combined design and the hoop model (a
// reference on each, observing both); createThings makes the 21 value models. Window thread.
#pragma once

#include "embroidery/UEPI/CIteratorAccess.h"
#include "embroidery/UEPI/CRect.h"
#include "embroidery/UEPI/IStitchIterator.h"
#include "ui_embroidery/UICEby/IUIEbyDesignCB.h"
#include "ui_embroidery/UICEby/IUIEbyHoopCB.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <array>

class PegThing;

namespace UICEby
{

class CUICEbyCombinedDesign;
class CUICEbyModelHoop;

class CUICEbyEndlessEby : public IUIEbyDesignCB,
                          public IUIEbyHoopCB,
                          public UICI::IUIThing,
                          public UIF::CUIFModelCB
{
public:
    static constexpr int kPositionCount = 9;
    static constexpr const char* kMarkerDesignName = "$endless_marker";
    static constexpr const char* kMarkerThreadName = "EndlessMarker";
    static constexpr const char* kClonedDesignName = "$endless_cloned_design";
    // The preview's marker colour (RGB565).
    static constexpr uint16_t kPreviewMarkerColour = 0xB800;

    // One setting as a whole number within its limits.
    class CValue : public UIF::CUIFValueModel
    {
    public:
        CValue(int value, int defaultValue, int minimum, int maximum);
        float getValue() override { return static_cast<float>(m_value); }
        float getDefaultValue() override { return static_cast<float>(m_default); }
        float getMaximum() override { return static_cast<float>(m_maximum); }
        float getMinimum() override { return static_cast<float>(m_minimum); }
        // Truncated; the observers hear only of a change.
        void setValue(float value) override;
        // Stored; the observers always hear.
        void setDefaultValue(float value) override;
        void setMaximum(float value) override;
        void setMinimum(float value) override;
        bool isHighlighted() override { return m_value != m_default; }
        int get() const { return m_value; }

    private:
        int m_value;
        int m_default;
        int m_maximum;
        int m_minimum;
    };

    // The preview of the filled hoop as a presentation model; its bitmap provider draws it.
    class CModelFillHoop : public UIF::CUIFDefaultPresentationModel
    {
    public:
        // No picture: the preview is drawn into the widget.
        class CDrawer : public UIF::IUIFBitmapProvider
        {
        public:
            // A null endless embroidery is a broken invariant.
            explicit CDrawer(CUICEbyEndlessEby* endless);
            PegBitmap* getBitmap() override { return nullptr; }
            void drawMissing(PegThing* widget) override;

        private:
            CUICEbyEndlessEby* m_endless;
        };

        // A null endless embroidery is a broken invariant.
        explicit CModelFillHoop(CUICEbyEndlessEby* endless);
        UIF::IUIFBitmapProvider* getBitmapProvider() override;

    private:
        CUICEbyEndlessEby* m_endless;
        UIF::TUIFRef<CDrawer> m_drawer;
    };

    class CActionInitFillHoop : public UICI::IUIAction
    {
    public:
        explicit CActionInitFillHoop(CUICEbyEndlessEby* endless);
        void doExecute(int argument) override;

    private:
        CUICEbyEndlessEby* m_endless;
    };
    class CActionApplyFillHoop : public UICI::IUIAction
    {
    public:
        explicit CActionApplyFillHoop(CUICEbyEndlessEby* endless);
        void doExecute(int argument) override;

    private:
        CUICEbyEndlessEby* m_endless;
    };
    class CActionSelectReferenceLinkPoint : public UICI::IUIAction
    {
    public:
        CActionSelectReferenceLinkPoint(CUICEbyEndlessEby* endless, int position);
        void doExecute(int argument) override;

    private:
        CUICEbyEndlessEby* m_endless;
        int m_position;
    };

    // The part of the hoop the copies may take.
    struct SFillArea
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    // Null for either is a broken invariant.
    CUICEbyEndlessEby(CUICEbyCombinedDesign* design, CUICEbyModelHoop* hoop);
    ~CUICEbyEndlessEby() override;

    // The 21 value models: count, gap, fit, then per position its marker and reference link
    // point; markers 5 and 7 on.
    bool createThings() override;

    CValue* getModelGap() const { return m_gap; }
    CValue* getModelCount() const { return m_count; }
    CValue* getModelFit() const { return m_fit; }
    // A position above 8 is a broken invariant.
    CValue* getModelReferenceLinkPoint(int position) const;
    CValue* getModelMarker(int position) const;
    // Made on the first request.
    CModelFillHoop* getModelFillHoop();

    // The caller takes the new action over.
    CActionInitFillHoop* createActionInitFillHoop() { return new CActionInitFillHoop(this); }
    CActionApplyFillHoop* createActionApplyFillHoop() { return new CActionApplyFillHoop(this); }
    CActionSelectReferenceLinkPoint* createActionSelectReferenceLinkPoint(int position)
    {
        return new CActionSelectReferenceLinkPoint(this, position);
    }

    // Earlier markers gone, gap and fit 0, the count as many copies as fit.
    void initFillHoop();
    // The designs (scaled to fit when asked) stacked count times, centred in the hoop.
    void applyFillHoop();
    // A marker design at every chosen position round the designs, then the reference link point
    // of the last one.
    void createMarkers();
    // The border reference points of the position (0: reset from the designs' bottom).
    void selectReferenceLinkPoint(int position);

    SFillArea getFillArea();
    // The scale that makes the stack fill the fill area (height, or width when that is smaller);
    // 0 or less when the count and gap leave no room.
    float getFitScale();
    // The stitches of the marker of the position on the rectangle, the gap applied.
    UEPI::CIteratorAccess<UEPI::IStitchIterator> createMarkerStitches(int position,
                                                                      const UEPI::CRect& rect);
    // The preview into the widget (the fill-hoop model's drawing).
    void drawFillPreview(PegThing* widget);

    void onDesignChanged(bool geometryChanged) override;
    // Recounts the copies that fit the new hoop.
    void onSelectedHoopChanged() override;
    void modelChanged(UIF::CUIFModel* model) override;

private:
    // The reference point and the link point (pushed out by c) of the position on the rectangle.
    static void referencePoint(int position, const UEPI::CRect& rect, int& x, int& y);
    static void linkPoint(int position, const UEPI::CRect& rect, int c, int& x, int& y);
    // The gap the marker link points take.
    int markerGap() const;
    bool isMarkerSet(int position) const { return m_markers[position]->get() == 1; }
    // The count of copies that fit; at least 1.
    int fittingCount();
    void setCount(int count);
    // The scale the fill uses: 1 without fit, and 1 for a fit scale that leaves no room.
    float usedScale(bool& noRoom);
    void notifyFillHoop();

    std::array<CValue*, kPositionCount> m_referenceLinkPoints{};
    std::array<CValue*, kPositionCount> m_markers{};
    CModelFillHoop* m_fillHoop = nullptr;
    CUICEbyCombinedDesign* m_design;
    CUICEbyModelHoop* m_hoop;
    CValue* m_gap = nullptr;
    CValue* m_count = nullptr;
    CValue* m_fit = nullptr;
};

} // namespace UICEby
