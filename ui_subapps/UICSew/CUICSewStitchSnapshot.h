// The base of every stitch preview of the sewing screens: the mapping of pattern coordinates
// (signed micrometres, x sideways with 0 at the needle's centre, y along the seam) into a
// widget's pixels, the choice of layout from the widget's style word, and the drawing frame
// around the stitches a derived snapshot supplies (forbidden needle ranges, 10 mm grid, the
// stitches, the raised look of the lines). A snapshot is a model, not a widget: a widget bound
// to a derived snapshot's value model draws it through the snapshot's CDrawer.
//
// Also here: the text of a snapshot's size in millimetres, the program-wide table of icons of
// the function pattern types, the off-screen thumbnail stored as a TAV_THUMBNAIL parameter, and
// the program-wide display width, the sideways distance a narrow pattern's widget shows.
//
// Everything runs on the window thread; parameters are read from the last published cache.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICI/IUIAction.h"

#include <cstdint>
#include <vector>

class PegThing;

namespace UICSew
{

class CUICSewStitchSnapshot
{
public:
    // The style word bits of a widget that shows a snapshot.
    static constexpr uint16_t SSF_EDIT = 0x0020;
    static constexpr uint16_t SSF_FIT_LENGTH = 0x0040;
    static constexpr uint16_t SSF_GRID = 0x0080;
    static constexpr uint16_t SSF_POSITION_BAR = 0x0100;
    static constexpr uint16_t SSF_REPEAT = 0x0200;
    static constexpr uint16_t SSF_STITCH_POINTS = 0x0400;
    static constexpr uint16_t SSF_REFERENCE_BALANCE = 0x0800;
    static constexpr uint16_t SSF_LANDSCAPE = 0x1000;
    static constexpr uint16_t SSF_SINGLE = 0x2000;
    static constexpr uint16_t SSF_HIDDEN = 0x4000;
    static constexpr uint16_t SSF_LANDSCAPE_FIT = 0x8000;

    // The smallest display width, and the one the program starts with.
    static constexpr int32_t MIN_DISPLAY_WIDTH = 5500;

    // Pattern coordinates to widget pixels: a scale per axis around two centres, optionally after
    // a quarter turn. Integer arithmetic throughout (products in 64 bits, results truncated
    // toward zero), so the same point always lands on the same pixel.
    class CTransformation
    {
    public:
        CTransformation& reset();
        // Pattern point to pixel.
        void map(int32_t& x, int32_t& y) const;
        // Pixel to pattern point; the quarter turn is not undone.
        void unmap(int32_t& x, int32_t& y) const;
        // The source box onto the destination box, one scale for both axes with keepAspect.
        void fit(int32_t srcLeft, int32_t srcTop, int32_t srcRight, int32_t srcBottom,
                 int32_t dstLeft, int32_t dstTop, int32_t dstRight, int32_t dstBottom,
                 bool keepAspect);
        // The same after a quarter turn: without keepAspect the seam starts at the left edge and
        // the pattern's width fills the height.
        void fitRotated(int32_t srcLeft, int32_t srcTop, int32_t srcRight, int32_t srcBottom,
                        int32_t dstLeft, int32_t dstTop, int32_t dstRight, int32_t dstBottom,
                        bool keepAspect);

        int32_t getRotMin() const { return m_rotMin; }
        int32_t getRotMax() const { return m_rotMax; }
        bool isRotated() const { return m_rotated; }
        int32_t getDstExtX() const { return m_dstExtX; }
        int32_t getDstExtY() const { return m_dstExtY; }
        int32_t getDstCenterX() const { return m_dstCenterX; }
        int32_t getDstCenterY() const { return m_dstCenterY; }
        int32_t getSrcExtX() const { return m_srcExtX; }
        int32_t getSrcExtY() const { return m_srcExtY; }
        int32_t getSrcCenterX() const { return m_srcCenterX; }
        int32_t getSrcCenterY() const { return m_srcCenterY; }
        CTransformation& setRotMin(int32_t v) { return set(m_rotMin, v); }
        CTransformation& setRotMax(int32_t v) { return set(m_rotMax, v); }
        CTransformation& setRotated(bool v)
        {
            m_rotated = v;
            return *this;
        }
        CTransformation& setDstExtX(int32_t v) { return set(m_dstExtX, v); }
        CTransformation& setDstExtY(int32_t v) { return set(m_dstExtY, v); }
        CTransformation& setDstCenterX(int32_t v) { return set(m_dstCenterX, v); }
        CTransformation& setDstCenterY(int32_t v) { return set(m_dstCenterY, v); }
        CTransformation& setSrcExtX(int32_t v) { return set(m_srcExtX, v); }
        CTransformation& setSrcExtY(int32_t v) { return set(m_srcExtY, v); }
        CTransformation& setSrcCenterX(int32_t v) { return set(m_srcCenterX, v); }
        CTransformation& setSrcCenterY(int32_t v) { return set(m_srcCenterY, v); }

    private:
        CTransformation& set(int32_t& field, int32_t v)
        {
            field = v;
            return *this;
        }

        int32_t m_rotMin = 0;
        int32_t m_rotMax = 0;
        bool m_rotated = false;
        int32_t m_dstExtX = 1;
        int32_t m_dstExtY = 1;
        int32_t m_dstCenterX = 0;
        int32_t m_dstCenterY = 0;
        int32_t m_srcExtX = 1;
        int32_t m_srcExtY = 1;
        int32_t m_srcCenterX = 0;
        int32_t m_srcCenterY = 0;
    };

    // The bitmap provider a widget draws a snapshot through: no bitmap, so the provider's draw
    // paints the owner into the widget. Holds no reference to its owner.
    class CDrawer : public UIF::IUIFBitmapProvider
    {
    public:
        // A null owner is a broken invariant.
        explicit CDrawer(CUICSewStitchSnapshot* owner);
        void drawMissing(PegThing* widget) override;
        PegBitmap* getBitmap() override { return nullptr; }

    private:
        CUICSewStitchSnapshot* m_owner;
    };

    // "<width>x<length>" of the owner's single repetition, in whole millimetres.
    class CTextProviderExtent : public UIF::IUIFTextProvider
    {
    public:
        // A null owner is a broken invariant.
        explicit CTextProviderExtent(CUICSewStitchSnapshot* owner);
        const char* getText() override;

    private:
        char m_text[32] = {};
        CUICSewStitchSnapshot* m_owner;
    };

    // The icons of the function pattern types; the first icon registered for a type stays.
    class CPatternTypeIcons
    {
    public:
        struct CIcon
        {
            int type;
            UIF::TUIFRef<UIF::IUIFBitmapProvider> provider;
        };

        CPatternTypeIcons() = default;
        ~CPatternTypeIcons() { clear(); }
        CPatternTypeIcons(const CPatternTypeIcons&) = delete;
        CPatternTypeIcons& operator=(const CPatternTypeIcons&) = delete;

        // A null icon is ignored; an icon for a type already held is taken and dropped at once.
        void setIcon(int type, UIF::IUIFBitmapProvider* icon);
        UIF::IUIFBitmapProvider* findIcon(int type) const;
        void clear();

    private:
        std::vector<CIcon*> m_icons;
    };

    // Registers its icon for its pattern type when executed (a show action of the screens).
    class CActionSetPatternTypeIcon : public UICI::IUIAction
    {
    public:
        // A null table is a broken invariant; the icon (may be null) gets one reference.
        CActionSetPatternTypeIcon(CPatternTypeIcons* icons, int type,
                                  UIF::IUIFBitmapProvider* icon);
        void doExecute(int argument) override;

    private:
        CPatternTypeIcons* m_icons;
        int m_type;
        UIF::TUIFRef<UIF::IUIFBitmapProvider> m_icon;
    };

    CUICSewStitchSnapshot();
    virtual ~CUICSewStitchSnapshot();
    CUICSewStitchSnapshot(const CUICSewStitchSnapshot&) = delete;
    CUICSewStitchSnapshot& operator=(const CUICSewStitchSnapshot&) = delete;

    // The stitches; nothing here.
    virtual void drawContent(CTransformation& t, PegThing* widget, bool single);
    // The whole frame into the widget's rectangle, laid out by its style word.
    virtual void draw(PegThing* widget);
    // Bounding box in micrometres of what drawContent draws with the same flags.
    virtual void getExtent(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY,
                           bool referenceBalance, bool single) = 0;
    // Stitches that move sideways by the fabric feed: no needle-range decoration.
    virtual bool hasSidewayMotion() = 0;
    virtual bool mayRotate();
    // The data changed: the derived class tells its observers.
    virtual void changed() = 0;

    // The layout of the widget's style word into t.
    void computeTransformation(PegThing* widget, CTransformation& t);
    CDrawer* getDrawer() const { return m_drawer; }
    // Made and referenced on the first call.
    CTextProviderExtent* getExtentTextProvider();
    // One repetition drawn off-screen on white into width x height pixels, as a TAV_THUMBNAIL
    // parameter holding the raw bitmap stream. out stays empty, with a trace, when the screen
    // cannot draw off-screen or the stream does not fit the parameter's 16-bit byte array.
    void renderThumbnail(PARI::CParameterPtr& out, int width, int height, bool rotated,
                         bool keepAspect);

    // max(stored width, 5500).
    static int32_t getDisplayWidth();
    // Stores a different width (at least 1, asserted) and answers true; false when equal.
    static bool setDisplayWidth(int32_t width);
    // The program-wide icon table; kept until the program ends.
    static CPatternTypeIcons& getPatternTypeIcons();
    // A new action on the program's table; the caller takes the references.
    static CActionSetPatternTypeIcon* createActionSetPatternTypeIcon(int type,
                                                                     UIF::IUIFBitmapProvider* icon);

private:
    void drawForbiddenRanges(CTransformation& t, PegThing* widget);
    void drawGrid(CTransformation& t, PegThing* widget);
    void shadeEdges(PegThing* widget);

    CDrawer* m_drawer;
    CTextProviderExtent* m_extentText = nullptr;
};

} // namespace UICSew
