// A widget's look in one visual state: fill and frame colours, a kind of outline, and up to two
// bitmaps and two texts (a fixed one from the screen, one from the model), each a descriptor made
// on first use. The widget base keeps one per state and derives the disabled look from the normal
// one; the style sheet copies its colours, kind and bitmaps into them. Reference counted; window
// thread only.
#pragma once

#include "ui_framework/UIF/CUIFBitmapDescriptor.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFTextDescriptor.h"

namespace UIF
{

enum EUIFVisualState
{
    eVisualNormal = 0,
    eVisualDisabled = 1,
    eVisualHighlighted = 2,
    eVisualSelected = 3,
};

enum EUIFAspectKind
{
    eAspectNone = 0,
    eAspectFill = 1,
    eAspectFrame = 2,
    eAspectDoubleFrame = 3,
    eAspectButton = 4,
    eAspectButtonDisabled = 5,
    eAspectButtonOther = 6,
    eAspectChamfered = 7,
    eAspectEllipse = 8,
};

class CUIFVisualAspect : public IUIFReferenceCounted
{
public:
    explicit CUIFVisualAspect(int state = eVisualNormal) : m_state(state) {}
    // An empty aspect, then copyFrom(other).
    CUIFVisualAspect(const CUIFVisualAspect& other);
    ~CUIFVisualAspect() override = default;

    // Copying an aspect onto itself is a broken invariant. Colours, kind and state are copied;
    // each descriptor other has is made here if missing and takes other's contents (providers
    // shared, the bitmaps' draw mode kept); each one other lacks is dropped here.
    void copyFrom(const CUIFVisualAspect& other);

    CUIFBitmapDescriptor* getFixedBitmap() { return made(m_fixedBitmap); }
    CUIFBitmapDescriptor* getModelBitmap() { return made(m_modelBitmap); }
    CUIFTextDescriptor* getFixedText() { return made(m_fixedText); }
    CUIFTextDescriptor* getModelText() { return made(m_modelText); }
    // The descriptors as they are, without making one.
    CUIFBitmapDescriptor* findFixedBitmap() const { return m_fixedBitmap.get(); }
    CUIFBitmapDescriptor* findModelBitmap() const { return m_modelBitmap.get(); }
    CUIFTextDescriptor* findFixedText() const { return m_fixedText.get(); }
    CUIFTextDescriptor* findModelText() const { return m_modelText.get(); }
    void setFixedBitmap(CUIFBitmapDescriptor* d) { replace(m_fixedBitmap, d); }
    void setModelBitmap(CUIFBitmapDescriptor* d) { replace(m_modelBitmap, d); }
    void setFixedTextDescriptor(CUIFTextDescriptor* d) { replace(m_fixedText, d); }
    void setModelTextDescriptor(CUIFTextDescriptor* d) { replace(m_modelText, d); }

    CUIFColor& getFillColor() { return m_fillColor; }
    CUIFColor& getFrameColor() { return m_frameColor; }
    int& getKind() { return m_kind; }
    const CUIFColor& getFillColor() const { return m_fillColor; }
    const CUIFColor& getFrameColor() const { return m_frameColor; }
    int getKind() const { return m_kind; }
    void setState(int state) { m_state = state; }
    int getState() const { return m_state; }

    // Nothing to draw: no colour, no bitmap, no text with a colour.
    bool isEmpty() const;
    bool hasNoFillColor() const { return !m_fillColor.isEnabled(); }

private:
    template <class T> static T* made(TUIFRef<T>& slot)
    {
        if (!slot)
            slot = new T();
        return slot.get();
    }
    template <class T> static void replace(TUIFRef<T>& slot, T* descriptor)
    {
        if (slot.get() != descriptor)
            slot = descriptor;
    }

    CUIFColor m_fillColor;
    CUIFColor m_frameColor;
    int m_kind = eAspectNone;
    int m_state;
    TUIFRef<CUIFBitmapDescriptor> m_fixedBitmap;
    TUIFRef<CUIFBitmapDescriptor> m_modelBitmap;
    TUIFRef<CUIFTextDescriptor> m_fixedText;
    TUIFRef<CUIFTextDescriptor> m_modelText;
};

} // namespace UIF
