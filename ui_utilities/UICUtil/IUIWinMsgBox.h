// The logic half of the modal message box: it shows a text (or a help page, or a thumbnail),
// optionally lets the user edit a parameter through its text-entry model, and answers the
// button the user pressed: 0 confirmed, 1 cancelled (also for a box closed in any other way).
// The layout half derives from it, builds the widgets (createLayout) and gives its buttons
// confirmation actions. Boxes of type 5 and 6 put the entered text into the box's parameter
// (its TEMP layer) when confirmed.
//
// Any part of the user interface shows a box with one call, showMessageBox, through the factory
// that the main application registers while it is active; the factory shows the box modally
// and returns once it has closed, while the window thread goes on handling input and messages.
// Without a factory (before the main application registered it, after it deleted it) a box
// cannot be shown: the call answers 1 (cancelled) with an error trace. Window thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CParameter.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIModelText.h"

#include <memory>
#include <string>

namespace UIF
{
class CUIFWidget;
}

namespace UICUtil
{

class IUIWinMsgBox : public UICI::IUIWinAdapter, public CUIModelText::ITextCB
{
public:
    static constexpr int kConfirmed = 0;
    static constexpr int kCancelled = 1;
    static constexpr int kMaxBoxType = 10;
    // Box types that edit a parameter and apply it when confirmed.
    static constexpr int kEditParameter = 5;
    static constexpr int kEditParameterToo = 6;

    // Shows one box modally inside create and answers its result; box, when given, points at
    // the box while it is shown (null again before create returns).
    class IFactory
    {
    public:
        virtual ~IFactory() = default;
        virtual int create(int boxType, const char* text, const PARI::CParameterHandle& parameter,
                           IUIWinMsgBox** box) = 0;
    };

    // The factory of a layout half whose constructor takes the box's three arguments.
    template <class Box> class TFactory : public IFactory
    {
    public:
        int create(int boxType, const char* text, const PARI::CParameterHandle& parameter,
                   IUIWinMsgBox** box) override
        {
            auto shown = std::make_unique<Box>(boxType, text, parameter);
            if (box != nullptr)
                *box = shown.get();
            const int result = shown->open();
            if (box != nullptr)
                *box = nullptr;
            return result;
        }
    };

    // Confirms its box with its result (a null box is a broken invariant).
    class CConfirmationAction : public UICI::IUIAction
    {
    public:
        CConfirmationAction(IUIWinMsgBox* box, int result);
        void doExecute(int argument) override;

    private:
        IUIWinMsgBox* m_box;
        int m_result;
    };

    // Edits the last published parameter of the id in a box of type 5 and, when confirmed,
    // asks its owner to take the edited value.
    class CActionChangeParam : public UICI::IUIAction,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
    {
    public:
        explicit CActionChangeParam(int id) : m_id(id) {}
        void doExecute(int argument) override;

    private:
        int m_id;
    };

    // The box's models; the text-entry model gets the parameter and this box as its observer.
    IUIWinMsgBox(int boxType, const char* text, const PARI::CParameterHandle& parameter);
    ~IUIWinMsgBox() override;

    // Ends the modal dialog when open (idempotent).
    void close() override;
    // Runs the box modally over the window root once; returns the result (also when the box
    // was already open).
    virtual int open();
    // The layout half's widgets; the root widget.
    virtual UIF::CUIFWidget* createLayout() = 0;

    // Stores the result; a confirmed box of type 5 or 6 first finishes its text entry; closes.
    void confirm(int result);
    UICI::IUIAction* createConfirmationAction(int result);

    UIF::CUIFValueModel* getBoxTypeModel() const { return m_boxTypeModel.get(); }
    CUIModelText* getTextEntryModel() const { return m_textEntryModel.get(); }
    // The thumbnail or help page through the text-entry model, else the message text. The help
    // page's text goes into the entry model at a layout's first call only: a panel that draws it
    // takes it out, and a card built later must not put it back.
    UIF::CUIFPresentationModel* getMessageModel();

    int getResult() const { return m_result; }
    int getBoxType() const { return m_boxType; }
    bool isOpen() const { return m_open; }
    const PARI::CParameterHandle& getBoxParameter() const { return m_parameter; }

    // The entered value becomes the TEMP value of the box's parameter; no value clears TEMP.
    void onTextFinished(const PARI::CParameterPtr& parameter) override;

    // The registered factory's box, or 1 (cancelled) with an error trace without a factory.
    static int showMessageBox(int boxType, const char* text,
                              const PARI::CParameterHandle& parameter,
                              IUIWinMsgBox** box = nullptr);
    // Takes the factory over (one replaced is deleted).
    static void setFactory(IFactory* factory);
    static void deleteFactory();
    static bool hasFactory();
    static UICI::IUIAction* createChangeParamAction(int id);
    // Edits a copy of the last published parameter of the id (with all its layers and limits;
    // one without values when none was published) in a box of type 5 and, when confirmed,
    // sends the edited copy through the sender as a change request. True when confirmed.
    static bool editParameter(int id,
                              PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender);

protected:
    // A new layout is about to be built: its first message panel gives the help page again.
    void beginLayout() { m_helpPageGiven = false; }

private:
    int m_result = kCancelled;
    int m_boxType;
    bool m_open = false;
    bool m_helpPageGiven = false;
    PARI::CParameterHandle m_parameter;
    std::string m_message;
    UIF::CUIFWidget* m_rootWidget = nullptr;
    UIF::TUIFRef<CUIModelText> m_textEntryModel;
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_boxTypeModel;
    UIF::TUIFRef<UIF::CUIFSimpleTextPresentationModel> m_messageModel;
};

} // namespace UICUtil
