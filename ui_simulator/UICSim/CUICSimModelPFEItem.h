// A widget's value model bound to one platform-emulator item by its id: the panel sets the
// item through the model and shows what the emulator reports back, never what it asked for.
//
// setValue only sends the change request (CMsgPFEChangeItemValue); the stored value changes when
// the emulator reports the item (CMsgPFEItemValueChanged, subscribed under the item id) or
// announces it (CMsgPFEItemInitialized, filtered by the item id). An announcement also brings
// the display factor and, while the model still has the default range 0 to 1, the item's range;
// one with factor 0 is ignored. Several models may bind one item; each keeps its own copy.
//
// With the angle option the model paints itself: its bitmap provider is a CAngleDrawer, a
// needle from the widget's centre that points up at the default value and turns once counter-
// clockwise per unit of value.
//
// Made, used and destroyed on the window thread, whose events bring the emulator's messages.
#pragma once

#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include <string>

namespace UICSim
{

class CUICSimModelPFEItem : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                            public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                            public UIF::CUIFDefaultValueModel,
                            public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver
{
public:
    // Paints the model's value as a needle into the widget that draws it; it has no picture.
    class CAngleDrawer : public UIF::IUIFBitmapProvider
    {
    public:
        // A null model is a broken invariant.
        explicit CAngleDrawer(CUICSimModelPFEItem* model);

        void drawMissing(PegThing* thing) override;
        PegBitmap* getBitmap() override { return nullptr; }

    private:
        friend class CUICSimModelPFEItem;
        // Cleared when the model goes before the drawer: nothing is drawn then.
        CUICSimModelPFEItem* m_model;
    };

    static constexpr uint16_t kNeedleColour = 0x0017;
    static constexpr uint16_t kCentreColour = 0x05E0;
    static constexpr uint16_t kTipColour = 0xB800;

    CUICSimModelPFEItem(const std::string& itemId, bool angle);
    ~CUICSimModelPFEItem() override;

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // The value times the item's display factor.
    float getDisplayValue() override;
    float getValue() override;
    // Off the default value, as the value model base answers for its own value: the pedal and
    // the value buttons show their highlighted face while the emulator reports the item moved.
    bool isHighlighted() override;
    // Asks the emulator for the value; the model changes when the emulator reports it.
    void setValue(float value) override;
    void notifyObservers() override;

    using PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver::receive;
    void receive(const PFEI::CMsgPFEItemValueChanged& message) override;
    using PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver::receive;
    void receive(const PFEI::CMsgPFEItemInitialized& message) override;

    const std::string& getItemId() const { return m_itemId; }
    double getFactor() const { return m_factor; }

private:
    double m_factor = 1.0;
    bool m_angle;
    std::string m_itemId;
    double m_value = 0.0;
    UIF::TUIFRef<CAngleDrawer> m_angleDrawer;
    // Set while an announcement updates several fields, so that observers are told once.
    bool m_quiet = false;
};

} // namespace UICSim
