// The direction of the stitch-regulator foot (ZLT_DIRECTION, degrees) as a dial on the service
// screen: a value model with the parameter's value and limits whose bitmap provider is a drawer
// that paints the dial into the widget showing it. A thing of the service sub-application.
// Window thread.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_subapps/UICSrc/TUICSrcParamThing.h"

#include <cstdint>

namespace UICSrc
{

class CUICSrcModelZLTDirection : public TUICSrcParamThing<UIF::CUIFValueModel>
{
public:
    // Paints the dial: a needle from the widget's centre (0 degrees right, 90 up, its length
    // the smaller side's half less 4) with a 7 x 7 mark on the centre and one on the tip. It has
    // no picture, so the widget always asks it to draw.
    class CAngleDrawer : public UIF::IUIFBitmapProvider
    {
    public:
        // A null model is a broken invariant.
        explicit CAngleDrawer(CUICSrcModelZLTDirection* model);

        PegBitmap* getBitmap() override { return nullptr; }
        // Nothing without a widget, or once the model has let the drawer go.
        void drawMissing(PegThing* thing) override;

    private:
        friend class CUICSrcModelZLTDirection;
        CUICSrcModelZLTDirection* m_model;
    };

    static constexpr uint16_t kNeedleColour = 0x0017;
    static constexpr uint16_t kCentreColour = 0x05E0;
    static constexpr uint16_t kTipColour = 0xB800;

    explicit CUICSrcModelZLTDirection(UICI::CUIParameters* parameters);
    ~CUICSrcModelZLTDirection() override;

    // The adapter's binding, and the drawer with one reference.
    bool createThings() override;
    void terminate() override;

    // The parameter's; 0 while not bound.
    float getMaximum() override;
    float getMinimum() override;
    float getValue() override;
    // The drawer; null while not bound.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;

private:
    void dropDrawer();

    CAngleDrawer* m_drawer = nullptr;
};

} // namespace UICSrc
