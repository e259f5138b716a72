// Value models computed from other models, chained onto them by the screens: a value plus an
// increment (or another model), a 0 or 1 saying whether a model is selected or highlighted, a
// model's maximum plus an offset, a value scaled by a factor, one model's value with another's
// state, and a value printed as a text. Each holds one reference to each source and observes it;
// every change of a source is passed on to its own observers at once, so a widget at the end of
// a chain repaints on any change. Only the value-state model can be set. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"

namespace UIF
{

// One observed, counted source of a derived model.
template <class T> class TUIFObservedSource
{
public:
    TUIFObservedSource(T* source, CUIFModelCB* observer) : m_observer(observer)
    {
        m_source = source;
        if (source)
            source->addObserver(observer);
    }
    ~TUIFObservedSource()
    {
        if (m_source)
            m_source->removeObserver(m_observer);
    }
    TUIFObservedSource(const TUIFObservedSource&) = delete;
    TUIFObservedSource& operator=(const TUIFObservedSource&) = delete;

    T* get() const { return m_source.get(); }
    T* operator->() const { return m_source.get(); }
    explicit operator bool() const { return static_cast<bool>(m_source); }

private:
    TUIFRef<T> m_source;
    CUIFModelCB* m_observer;
};

// The base of the derived value models: a value model that passes on its sources' changes.
class CUIFDerivedValueModel : public CUIFValueModel, public CUIFModelCB
{
public:
    void modelChanged(CUIFModel*) override { notifyObservers(); }
};

// increment + S.value + I.value; the limits are S's plus the increment (and I's), 0 without S.
class CUIFIncrementedValueModel : public CUIFDerivedValueModel
{
public:
    CUIFIncrementedValueModel(CUIFValueModel* source, float increment);
    CUIFIncrementedValueModel(CUIFValueModel* source, CUIFValueModel* incrementModel);

    float getValue() override;
    float getMaximum() override;
    float getMinimum() override;
    bool isSelected() override;
    bool isEnabled() override;
    bool isHighlighted() override;
    bool isVisible() override;
    IUIFBitmapProvider* getBitmapProvider() override;

private:
    float m_increment;
    TUIFObservedSource<CUIFValueModel> m_source;
    TUIFObservedSource<CUIFValueModel> m_incrementModel;
};

// 1 while the source is selected (useSelected) or highlighted (not useSelected), else 0; limits
// 0 to 1.
class CUIFSelectedValueModel : public CUIFDerivedValueModel
{
public:
    CUIFSelectedValueModel(CUIFPresentationModel* source, bool useSelected);

    float getValue() override;
    float getMaximum() override { return 1.0f; }
    float getMinimum() override { return 0.0f; }
    IUIFBitmapProvider* getBitmapProvider() override;
    IUIFTextProvider* getTextProvider() override;
    bool isEnabled() override;
    bool isHighlighted() override;
    bool isVisible() override;

private:
    bool m_useSelected;
    TUIFObservedSource<CUIFPresentationModel> m_source;
};

// The source's maximum plus an offset; the source's limits.
class CUIFMaxValueModel : public CUIFDerivedValueModel
{
public:
    CUIFMaxValueModel(CUIFValueModel* source, float offset);

    float getValue() override;
    float getMaximum() override;
    float getMinimum() override;
    IUIFBitmapProvider* getBitmapProvider() override;
    bool isEnabled() override;
    bool isVisible() override;

private:
    float m_offset;
    TUIFObservedSource<CUIFValueModel> m_source;
};

// The source's value times a factor; a negative factor swaps the limits, so the maximum stays at
// least the minimum.
class CUIFMultipliedValueModel : public CUIFDerivedValueModel
{
public:
    explicit CUIFMultipliedValueModel(CUIFValueModel* source, float factor = 1.0f);

    float getValue() override;
    float getMaximum() override;
    float getMinimum() override;
    IUIFBitmapProvider* getBitmapProvider() override;
    bool isSelected() override;
    bool isEnabled() override;
    bool isHighlighted() override;
    bool isVisible() override;

    float getFactor() const { return m_factor; }
    CUIFValueModel* getSource() const { return m_source.get(); }

private:
    float m_factor;
    TUIFObservedSource<CUIFValueModel> m_source;
};

// One model's value (and everything else of it) with another model's selected and highlighted
// state. Both sources are required (a broken invariant otherwise). The value can be set.
class CUIFValueStateModel : public CUIFDerivedValueModel
{
public:
    CUIFValueStateModel(CUIFValueModel* valueModel, CUIFPresentationModel* stateModel);

    IUIFBitmapProvider* getBitmapProvider() override;
    IUIFTextProvider* getTextProvider() override;
    const char* getName() override;
    bool isEnabled() override;
    bool isVisible() override;
    bool isSelected() override;
    bool isHighlighted() override;
    float getDefaultValue() override;
    float getMaximum() override;
    float getMinimum() override;
    CUIFPresentationModel* getItem(float value) override;
    float getDisplayValue() override;
    CUIFPresentationModel* getSelectedItem() override;
    float getValue() override;
    void setValue(float value) override;

private:
    TUIFObservedSource<CUIFValueModel> m_valueModel;
    TUIFObservedSource<CUIFPresentationModel> m_stateModel;
};

// A value model's value as a text, rounded half away from zero at a resolution and printed with
// a format such as "%.1f mm". The text is made at construction and again on every change, before
// the observers are told; its provider returns the model's own buffer.
class CUIFNumericTextPresentationModel : public CUIFPresentationModel, public CUIFModelCB
{
public:
    static constexpr std::size_t kTextSize = 60;

    // A null model, a null format, a format that is not one floating-point conversion, or a
    // resolution that is not above 0 is a broken invariant.
    CUIFNumericTextPresentationModel(CUIFValueModel* valueModel, const char* format,
                                     float resolution = 1.0f);

    IUIFTextProvider* getTextProvider() override { return m_textProvider.get(); }
    bool isSelected() override { return m_valueModel->isSelected(); }
    bool isEnabled() override { return m_valueModel->isEnabled(); }
    bool isHighlighted() override { return m_valueModel->isHighlighted(); }
    bool isVisible() override { return m_valueModel->isVisible(); }
    void modelChanged(CUIFModel* model) override;

    void updateText();
    const char* getText() const { return m_text; }

    // Whether format prints exactly one double (and no other argument).
    static bool isNumberFormat(const char* format);

private:
    const char* m_format;
    float m_resolution;
    char m_text[kTextSize] = {};
    TUIFRef<CUIFSimpleTextProvider> m_textProvider;
    TUIFObservedSource<CUIFValueModel> m_valueModel;
};

} // namespace UIF
