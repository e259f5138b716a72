// A model of a number: its value, default, minimum and maximum, the presentation model of the
// item a value stands for, and the value as a widget shows it. The defaults here answer 0 and
// no item, and the setters do nothing; CUIFDefaultValueModel stores them and the derived models
// compute them from other models. The numeric value provider is made on first request and kept
// for the model's life. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_framework/UIF/IUIFNumericValueProvider.h"

namespace UIF
{

class CUIFValueModel : public CUIFPresentationModel
{
public:
    // The model's display value as a number. It holds no reference to the model; the model
    // unbinds it when it goes, and an unbound provider answers 0.
    class CUIFNumericValueProvider : public IUIFNumericValueProvider
    {
    public:
        explicit CUIFNumericValueProvider(CUIFValueModel* model) : m_model(model) {}
        float getValue() override;

    private:
        friend class CUIFValueModel;
        CUIFValueModel* m_model;
    };

    // Presents the item of the value model's current value: its providers, name, selected and
    // visible state (none, or false, without an item). Tells its observers whenever the value
    // model changes.
    class CUIFSelectedModel : public CUIFPresentationModel, public CUIFModelCB
    {
    public:
        // A null value model is a broken invariant.
        explicit CUIFSelectedModel(CUIFValueModel* model);
        ~CUIFSelectedModel() override;

        IUIFBitmapProvider* getBitmapProvider() override;
        IUIFNumericValueProvider* getNumericValueProvider() override;
        IUIFTextProvider* getTextProvider() override;
        const char* getName() override;
        bool isSelected() override;
        bool isVisible() override;
        void modelChanged(CUIFModel* model) override;

    private:
        TUIFRef<CUIFValueModel> m_model;
    };

    ~CUIFValueModel() override;

    IUIFNumericValueProvider* getNumericValueProvider() override;

    virtual float getDefaultValue();
    virtual float getMaximum();
    virtual float getMinimum();
    // The presentation model of the item that value stands for; none here.
    virtual CUIFPresentationModel* getItem(float value);
    virtual float getDisplayValue();
    virtual CUIFPresentationModel* getSelectedItem();
    virtual float getValue();
    virtual void setValue(float value);
    virtual void setDefaultValue(float value);
    virtual void setMaximum(float value);
    virtual void setMinimum(float value);

private:
    TUIFRef<CUIFNumericValueProvider> m_numericValueProvider;
};

} // namespace UIF
