// The graph of the trace parameters: every parameter whose key begins with "TR_" carries a
// recorded curve (a list of samples its owner publishes). The tracker lists these tracks by name
// for a list widget (choosing one shows or hides it) and draws the shown curves straight onto the
// panel that shows it, on one common scale, with a legend line per shown track at the top right.
// The drawing comes through the model's bitmap provider, which has no bitmap and draws the graph
// in its place. Window thread: the tracks' receivers belong to it.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include <string>
#include <vector>

namespace UIF
{
class IUIFTextProvider;
}

namespace UICUtil
{

class CUIParamTracker : public UIF::CUIFValueModel
{
public:
    // One trace parameter: its name, colour and shown state; while shown it follows its
    // parameter and has the tracker redrawn.
    class CTrack : public UIF::CUIFDefaultPresentationModel,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        CTrack(CUIParamTracker* tracker, int id, const UIF::CUIFColor& color);

        UIF::IUIFTextProvider* getTextProvider() override;
        bool isHighlighted() override { return m_shown; }
        // Subscribes to the parameter while shown.
        void setShown(bool shown);
        bool isShown() const { return m_shown; }
        int getId() const { return m_id; }

        // The samples of the last published value; fewer than 2 make no curve.
        std::vector<double> getSamples() const;
        // 0..1, widened to every sample of the curve.
        void getRange(double& minimum, double& maximum) const;
        // The curve over the panel's area scaled to minimum..maximum, and its legend line.
        virtual void draw(PegThing* widget, int legendLine, double minimum, double maximum);

        using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
        void receive(const PARI::CMsgPARParameterChanged& message) override;

    private:
        UIF::CUIFColor m_color;
        bool m_shown = false;
        int m_id;
        std::string m_name;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_textProvider;
        CUIParamTracker* m_tracker;
    };

    // No bitmap; draws the owner's graph instead.
    class CDrawer : public UIF::IUIFBitmapProvider
    {
    public:
        explicit CDrawer(CUIParamTracker* tracker) : m_tracker(tracker) {}
        PegBitmap* getBitmap() override { return nullptr; }
        void drawMissing(PegThing* thing) override;

    private:
        CUIParamTracker* m_tracker;
    };

    // Makes a track for every "TR_" key of a list type, in ascending id.
    CUIParamTracker();
    ~CUIParamTracker() override;

    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return static_cast<float>(m_tracks.size()) - 1.0f; }
    UIF::CUIFPresentationModel* getItem(float value) override;
    // Shows or hides the track at the index (nothing without one), then tells the observers.
    void setValue(float value) override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override;

    // Draws the shown tracks on a common range; only on a panel.
    virtual void drawGraph(PegThing* widget);

    // The colour of a track by its id: red, blue, black, green, teal by id mod 5.
    static UIF::CUIFColor colorOf(int id);

private:
    CTrack* trackAt(float value) const;

    UIF::TUIFRef<CDrawer> m_drawer;
    std::vector<CTrack*> m_tracks;
};

} // namespace UICUtil
