// The list of machine errors that wait for the user: the exception manager posts errors and
// fatal errors on the message bus as MSBI::CMsgException (the user-interface manager posts one
// of its own, id -1, when it fails fatally), and each becomes an entry here, in arrival order,
// until the user confirms them all. The exceptions window shows the entries while there are any.
//
// Not every exception is an entry: a violated condition, a thread break or run-out and a blocked
// main drive (ids 8, 19, 20, 28) are shown by other windows, and low memory (id 31) asks for its
// help page in a message box instead.
//
// As a value model its items are the entries, numbered from 1: minimum 1, maximum the number of
// entries. Its statechart is that of a reactive bus handler; bus messages reach it only while
// it is ready, between a confirmed initialisation and the next deinitialisation, so an
// exception before the user interface is up is not listed. Window thread: the bus handler only
// re-posts to it. The model is reference counted; its last release ends its statechart, which
// deletes it on its thread.
#pragma once

#include "runtime/MSBI/CMsgException.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UICUtil
{

class CUIModelExceptions : public UICI::IUIReactiveAndMsgHandler,
                           public UIF::CUIFValueModel,
                           public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender
{
public:
    // One listed exception; shows its text in at most TEXT_LIMIT characters, a longer one cut to
    // end in "..." (getText), and keeps the whole text for the user to read on a touch.
    class CException : public UIF::CUIFSimpleTextPresentationModel
    {
    public:
        CException(int exceptionId, int severity, const char* text);

        int getExceptionId() const { return m_exceptionId; }
        int getSeverity() const { return m_severity; }
        const std::string& getText() const { return m_text; }
        const std::string& getWholeText() const { return m_wholeText; }

    private:
        int m_exceptionId;
        int m_severity;
        std::string m_wholeText;
        std::string m_text;
    };

    // Removes every entry; the argument is ignored.
    class CActionConfirmOK : public UICI::IUIAction
    {
    public:
        // A null model is a broken invariant.
        explicit CActionConfirmOK(CUIModelExceptions* model);
        void doExecute(int argument) override;

    private:
        CUIModelExceptions* m_model;
    };

    static constexpr std::size_t TEXT_LIMIT = 99;
    // What low memory asks for instead of an entry: a help-page box.
    static constexpr int32_t HELP_BOX_TYPE = 2;
    static constexpr const char* LOW_MEMORY_HELP = "htm://w4742.htm";

    explicit CUIModelExceptions(OMThread* thread);
    ~CUIModelExceptions() override;

    const char* getName() const override { return "CUIModelExceptions"; }

    // Subscribes to the exception message; the handle goes at once. The subscription stays
    // after deactivate.
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void startThings() override {}
    void terminateThings() override {}
    // One reference on the value model, and the confirm action.
    bool createThings() override;
    // The children's terminate, then the reference of createThings goes.
    void terminate() override;

    void handle(MSBI::CMsgException& message) override;
    // See the header: ignored, a help box, or a new entry and the observers told.
    void onMsgException(int32_t severity, int32_t exceptionId, const char* text);
    // Releases every entry and tells the observers.
    void clearAll();

    CActionConfirmOK* getConfirmAction() const { return m_confirm.get(); }

    float getMinimum() override { return 1.0f; }
    float getMaximum() override { return static_cast<float>(m_entries.size()); }
    // The entry at position trunc(value), counting from 1; none outside the list.
    UIF::CUIFPresentationModel* getItem(float value) override;

    std::size_t getEntryCount() const { return m_entries.size(); }

protected:
    // The last reference ends the statechart (or deletes a model that never ran one).
    void destroy() override;

private:
    std::vector<CException*> m_entries;
    UIF::TUIFRef<CActionConfirmOK> m_confirm;
    bool m_created = false;
};

} // namespace UICUtil
