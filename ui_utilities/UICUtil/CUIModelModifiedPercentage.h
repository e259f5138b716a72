// How far a setting is from its factory value, in percent of the way to the limit on its side:
// the default shows 0, the maximum +100 and the minimum -100, each side scaled on its own. It
// follows its source model (one reference held) and answers the source's highlighted and visible
// state. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFValueModel.h"

namespace UICUtil
{

class CUIModelModifiedPercentage : public UIF::CUIFValueModel, public UIF::CUIFModelCB
{
public:
    // A null source is a broken invariant. animated is not used: the value follows at once.
    CUIModelModifiedPercentage(UIF::CUIFValueModel* source, bool animated);
    ~CUIModelModifiedPercentage() override;

    float getValue() override { return m_percentage; }
    float getMaximum() override { return 100.0f; }
    float getMinimum() override { return -100.0f; }
    bool isHighlighted() override;
    bool isVisible() override;

    void modelChanged(UIF::CUIFModel* model) override;

    // The percentage of value between default and the limit on its side. A side without room
    // (limit equal to the default) gives the full +-100 for any value beyond the default.
    static float percentage(float value, float defaultValue, float minimum, float maximum);

private:
    void compute();

    float m_percentage = 0.0f;
    UIF::TUIFRef<UIF::CUIFValueModel> m_source;
};

} // namespace UICUtil
