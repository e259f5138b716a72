// The buttons: the pressed look and the raised, flat and sunken frames (CUIFButton), the button
// that runs its click actions (CUIFActionButton) and the button that steps, sets or resets a
// value model (CUIFValueButton). Action and value buttons come from pools of their own. Window
// thread only.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFValueModel.h"

namespace UIF
{

// More than 500 pixels across: the shading lines of sunken buttons are drawn.
bool isWideScreen();
// Equal within 0.0001.
bool floatEquals(float a, float b);

class CUIFButton : public CUIFClickable
{
public:
    CUIFButton(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id, uint16_t style);

    // Pressed and enabled: 2; highlighted (unless selected): 2; else the widget base's state.
    int getVisualState() override;
    void drawBackground() override;

    // Per channel of the fill colour; the light or dark default for a colour that is not a
    // drawn solid one.
    static CUIFColor lightenColor(const CUIFColor& colour, int percent);
    static CUIFColor darkenColor(const CUIFColor& colour, int percent);

private:
    void drawFramed(int kind, const CUIFColor& fill);
};

class CUIFActionButton : public CUIFButton
{
public:
    CSMALLOBJECTPOOL_DECLARE(CUIFActionButton)

    CUIFActionButton(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id = 0,
                     uint16_t style = 0);
    CUIFActionButton(int16_t x, int16_t y, uint16_t width, uint16_t height,
                     CUIFPresentationModel* model, uint16_t id = 0, uint16_t style = 0);
    ~CUIFActionButton() override;

    CUIFPresentationModel* getModel() override
    {
        if (m_ownModelPending)
            takeOwnModel(m_ownModelPending, m_model);
        return m_model;
    }
    int getWidgetType() override { return eWidgetActionButton; }
    void setModel(CUIFPresentationModel* model);

private:
    CUIFPresentationModel* m_model = nullptr;
    // The default model of its own is made when first asked for (CUIFWidget::takeOwnModel).
    bool m_ownModelPending = false;
};

class CUIFValueButton : public CUIFButton
{
public:
    CSMALLOBJECTPOOL_DECLARE(CUIFValueButton)

    enum EMode
    {
        eModeStep = 0,
        eModeSet = 1,
        eModeReset = 2,
    };

    CUIFValueButton(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id = 0,
                    uint16_t style = 0);
    CUIFValueButton(int16_t x, int16_t y, uint16_t width, uint16_t height, CUIFValueModel* model,
                    uint16_t id = 0, uint16_t style = 0);
    ~CUIFValueButton() override;

    CUIFPresentationModel* getModel() override { return m_model; }
    int getWidgetType() override { return eWidgetValueButton; }
    bool isEnabled() override;
    bool isHighlighted() override;
    void click() override;
    void longPress() override;

    void setModel(CUIFValueModel* model);
    CUIFValueModel* getValueModel() const { return m_model; }
    void setStep(float step) { m_step = step; }
    void setMode(int mode) { m_mode = mode; }
    void setFixedValue(float value)
    {
        m_fixedValue = value;
        m_mode = eModeSet;
    }
    void setWrap(bool wrap) { m_wrap = wrap; }
    float getStep() const { return m_step; }
    int getMode() const { return m_mode; }
    float getFixedValue() const { return m_fixedValue; }

private:
    bool m_wrap = true;
    float m_step = 1.0f;
    int m_mode = eModeStep;
    float m_fixedValue = 0.0f;
    CUIFValueModel* m_model = nullptr;
};

} // namespace UIF
