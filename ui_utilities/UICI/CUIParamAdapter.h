// A value model over one public parameter id: it holds the last parameter its cache handed it
// and answers value, default, limits, the widget states and its text from it, with rules of its
// own for some ids. Setting its value sends a change request through its cache, by the type the
// key table gives the id; the held parameter does not change until the owner publishes the new
// one. The widgets that bind it hold its references; its destructor takes it out of its cache.
//
// Terms, all on the held parameter: its value is the TEMP layer with inheritance; it has a value
// when that exists and is not empty; a variant is numeric when it is a bool, long or float.
// Without a parameter the adapter answers value 0, default 0, maximum 1, minimum 0, invisible
// (but for TAV_PRESSER_FOOT_IS_UP), enabled, neither selected nor highlighted, and the empty
// text. A detached adapter (its cache went first) keeps its last parameter, ignores setValue
// and answers the rules that ask for an owner as without one. Window thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICI/CUIParameterCB.h"

namespace UICI
{

class CUIParamAdapter : public CUIParameterCB, public UIF::CUIFValueModel
{
public:
    // The adapter's value as text, formatted by type and id on the first request after each
    // change; its buffer is reused and grows when a text does not fit. It holds no reference
    // on its adapter, which unbinds it when it goes; an unbound provider gives the empty text.
    class CValueTextProvider : public UIF::IUIFTextProvider
    {
    public:
        static constexpr int INITIAL_SIZE = 20;

        // A null adapter is a broken invariant.
        explicit CValueTextProvider(CUIParamAdapter* adapter);
        ~CValueTextProvider() override;

        // Valid until the next getText or the provider's destruction.
        const char* getText() override;
        void invalidate() { m_dirty = true; }

        // Writes the adapter's text into the buffer (at most size bytes, always ended) and
        // returns the size the whole text needs, its end included (0 without a value).
        static int format(CUIParamAdapter& adapter, char* buffer, int size);

        int getBufferSize() const { return m_size; }

    private:
        friend class CUIParamAdapter;
        bool m_dirty = true;
        char* m_buffer;
        int m_size = INITIAL_SIZE;
        CUIParamAdapter* m_adapter;
    };

    // No parameter, no text provider, no owner.
    explicit CUIParamAdapter(int id);
    // Unbinds and releases the text provider, leaves the cache.
    ~CUIParamAdapter() override;

    // Equal when the two differ by less than 0.0001 (the difference times 10000, truncated,
    // is 0).
    static bool isEqual(float a, float b);

    PARI::CParameterPtr getParameter() const { return m_parameter; }

    int getId() override { return m_id; }
    // Holds the parameter, marks the text for formatting and tells the observers.
    void onParameterChanged(PARI::CParameterPtr parameter) override;

    UIF::IUIFTextProvider* getTextProvider() override;
    bool isSelected() override;
    bool isEnabled() override;
    bool isHighlighted() override;
    bool isVisible() override;
    float getDefaultValue() override;
    float getMaximum() override;
    float getMinimum() override;
    float getValue() override;
    // Wraps or limits the value and sends the change request; nothing without an owner.
    void setValue(float value) override;

private:
    // The value (TEMP with inheritance), or null when there is none.
    const PARI::CVariant* heldValue() const;
    // The last published parameter of another id has a value and it reads false; false
    // without an owner.
    bool ownerSeesPublishedFalse(int id) const;

    PARI::CParameterPtr m_parameter;
    int m_id;
    CValueTextProvider* m_textProvider = nullptr;
};

} // namespace UICI
