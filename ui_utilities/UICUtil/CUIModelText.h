// The editable text behind every text or number entry of the touch screen (the message box's
// keyboard, the select-by-number entries). Widgets show it as a plain text model whose provider
// reads the buffer in place; key buttons edit it through four small actions; observers
// (ITextCB) hear of every change and of the end of the entry, both as a parameter of the bound
// id and as a number. Bound to TAV_THUMBNAIL it also gives the picture of that parameter. A
// text that begins with "htm://" turns the panel that draws it into a help page once, which
// knobs 1 and 2 then scroll (200 scroll units per turn).
//
// Unbound (setText) the text is free; bound (setParameter) it edits the parameter's value, but
// the bound parameter itself is never changed: observers get a new parameter made from the
// text. The text holds at most 199 characters. Window thread: the encoder receiver belongs to
// the thread that makes the model.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <vector>

namespace UICUtil
{

class CUIModelText : public UICI::IUIThing,
                     public UIF::CUIFSimpleTextPresentationModel,
                     public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver
{
public:
    static constexpr int kMaxLength = 199;
    // A text that names a help page begins with it.
    static constexpr const char* kHelpPagePrefix = "htm://";
    // Scroll units of a help page per full turn of a knob.
    static constexpr int kScrollPerTurn = 200;

    // Observers override what they need; parameters are empty while the model is unbound, and
    // the number operations are left out when the text does not read as a number.
    class ITextCB
    {
    public:
        virtual ~ITextCB() = default;
        virtual void onTextChanged(const PARI::CParameterPtr& /*parameter*/) {}
        virtual void onTextFinished(const PARI::CParameterPtr& /*parameter*/) {}
        virtual void onNumberChanged(float /*number*/) {}
        virtual void onNumberFinished(float /*number*/) {}
    };

    // The four key actions; each holds a reference on its model (a null model is a broken
    // invariant).
    class CAction : public UICI::IUIAction
    {
    public:
        explicit CAction(CUIModelText* model);

    protected:
        UIF::TUIFRef<CUIModelText> m_model;
    };
    class CActionAddText : public CAction
    {
    public:
        // The text is not copied: it outlives the action (a key's label).
        CActionAddText(CUIModelText* model, const char* text) : CAction(model), m_text(text) {}
        void doExecute(int argument) override;

    private:
        const char* m_text;
    };
    class CActionBackSpace : public CAction
    {
    public:
        using CAction::CAction;
        void doExecute(int argument) override;
    };
    class CActionClear : public CAction
    {
    public:
        using CAction::CAction;
        void doExecute(int argument) override;
    };
    class CActionFinished : public CAction
    {
    public:
        using CAction::CAction;
        void doExecute(int argument) override;
    };

    CUIModelText();
    ~CUIModelText() override;

    // Binds, loads the text from the parameter's value and notifies.
    void setParameter(const PARI::CParameterPtr& parameter);
    // Unbinds, takes at most 199 characters (null: empty) and notifies.
    void setText(const char* text);
    // The next addText replaces the text; nothing is notified.
    void setClearOnNextInput() { m_clearOnNextInput = true; }
    // Clears first when armed (with its own notification), appends what fits, notifies.
    void addText(const char* text);
    // Removes the last character and notifies; an empty text changes nothing.
    void backSpace();
    // Empties the text, disarms clear-on-next-input, notifies.
    void clear();
    // The end of the entry: the finished operations of the observers; widgets are not told.
    void notifyFinished();

    void addTextCB(ITextCB* callback);
    void removeTextCB(ITextCB* callback);

    // New actions without a reference; the caller takes them over.
    UICI::IUIAction* createAddTextAction(const char* text);
    UICI::IUIAction* createBackSpaceAction();
    UICI::IUIAction* createClearAction();
    UICI::IUIAction* createFinishedAction();

    const char* getText() const { return m_text; }
    const PARI::CParameterPtr& getParameter() const { return m_parameter; }
    // The text as a parameter of the bound id, by the key's type; empty when unbound or for a
    // key that is neither bool, long, float nor text.
    PARI::CParameterPtr makeParameter() const;

    // The model lives while its thing holds it: createThings takes a reference, terminate
    // drops it.
    bool createThings() override;
    void terminate() override;

    // The picture of TAV_THUMBNAIL, made at the first request and kept.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // A panel given a help-page text shows the page once and lets the knobs scroll it.
    void prepareDraw(UIF::CUIFWidget* widget) override;

    using MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver::receive;
    void receive(const MIEI::CMsgMIEEncoderValueChanged& message) override;

private:
    void loadTextFromParameter();
    void notifyTextChanged();
    // Reads the text with "%f": true when a number was read.
    bool readNumber(float& number) const;
    void copyText(const char* text);

    bool m_clearOnNextInput = false;
    PARI::CParameterPtr m_parameter;
    char m_text[kMaxLength + 1] = {};
    UIF::TUIFRef<UIF::IUIFBitmapProvider> m_bitmapProvider;
    UIF::TUIFRef<UIF::CUIFValueModel> m_scrollModel;
    std::vector<ITextCB*> m_callbacks;
};

} // namespace UICUtil
