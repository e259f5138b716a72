/*
 * Runs modal message boxes and hands their answer back to the caller. showMessageBox passes the
 * request to an installed factory, and open then blocks in the dialog until a confirmation action
 * calls confirm, which stores the result and closes. For the two edit types, confirming first
 * makes the text model report its value through onTextFinished into the parameter. editParameter
 * builds on this: it shows such a box and sends the edited parameter.
 */
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegMessageQueue.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICI/UICIParamRules.h"
#include "ui_utilities/UICUtil/UICUtilTraceZone.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <string>
#include <utility>

namespace UICUtil
{

namespace
{
// Owns the factory shared by all callers; while it is empty, showMessageBox answers as cancelled.
std::unique_ptr<IUIWinMsgBox::IFactory> s_boxFactory;
} // namespace

IUIWinMsgBox::CConfirmationAction::CConfirmationAction(IUIWinMsgBox* box, int result)
    : m_box(box), m_result(result)
{
    TCSI_ASSERT(box != nullptr);
}

void IUIWinMsgBox::CConfirmationAction::doExecute(int)
{
    m_box->confirm(m_result);
}

void IUIWinMsgBox::CActionChangeParam::doExecute(int)
{
    editParameter(m_id, *this);
}

bool IUIWinMsgBox::editParameter(int id,
                                 PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender)
{
    const PARI::CParameterPtr last = PARI::CMsgPARParameterChanged::getLastParameter(id);
    // The box edits a clone, so cancelling leaves the last published parameter as it was. An id
    // not published yet starts from a fresh parameter.
    const PARI::CParameterPtr edited(last.isNull() ? new PARI::CParameter(id)
                                                   : PARI::CParameter::clone(last.get()));
    if (showMessageBox(kEditParameter, "", PARI::CParameterHandle(edited)) != kConfirmed)
        return false;
    (void)sender.send(edited);
    return true;
}

IUIWinMsgBox::IUIWinMsgBox(int boxType, const char* text, const PARI::CParameterHandle& parameter)
    : m_boxType(boxType), m_parameter(parameter), m_message(text != nullptr ? text : "")
{
    m_textEntryModel = new CUIModelText();
    m_boxTypeModel = new UIF::CUIFDefaultValueModel();
    m_boxTypeModel->setMinimum(0.0f);
    m_boxTypeModel->setMaximum(static_cast<float>(kMaxBoxType));
    m_boxTypeModel->setValue(static_cast<float>(boxType));
    m_messageModel = new UIF::CUIFSimpleTextPresentationModel(m_message.c_str(), true);
    m_textEntryModel->addTextCB(this);
    m_textEntryModel->setParameter(PARI::CParameterPtr(parameter));
}

IUIWinMsgBox::~IUIWinMsgBox()
{
    // The text model was given a plain pointer to this box as its callback, so it is taken out
    // before the box goes.
    m_textEntryModel->removeTextCB(this);
}

int IUIWinMsgBox::open()
{
    // A call while the dialog is still running does not open a second one; it returns the result
    // stored so far.
    if (m_open)
        return m_result;
    m_open = true;
    m_rootWidget = createLayout();
    if (m_rootWidget == nullptr)
    {
        m_open = false;
        return m_result;
    }
    // The dialog and the layout are the kit's from here: its close deletes them.
    auto* dialog = new UIF::CUIFDialog(m_rootWidget);
    dialog->execute(getWindowRoot());
    // Also covers a dialog that ended without close(), which would otherwise leave a pointer to a
    // deleted layout.
    m_rootWidget = nullptr;
    m_open = false;
    return m_result;
}

void IUIWinMsgBox::close()
{
    if (!m_open)
        return;
    m_open = false;
    UIF::CUIFWidget* root = std::exchange(m_rootWidget, nullptr);
    if (root == nullptr)
        return;
    // Content with a parent sits in a dialog, so the dialog is asked by message to close, which
    // ends the modal call in open. Content without a parent has no dialog to close and is
    // destroyed by itself.
    if (PegThing* dialog = root->getParent())
    {
        if (PegMessageQueue* queue = root->messageQueue())
            queue->push(PegMessage(PegMsg::CloseDialog, dialog));
    }
    else
        root->postDestroy();
}

void IUIWinMsgBox::confirm(int result)
{
    m_result = result;
    // Must come before close: notifyFinished leads to onTextFinished, which puts the entered value
    // into the parameter that the caller reads once open returns. With any other result the entry
    // is not taken over.
    if ((m_boxType == kEditParameter || m_boxType == kEditParameterToo) && result == kConfirmed)
        m_textEntryModel->notifyFinished();
    close();
}

UICI::IUIAction* IUIWinMsgBox::createConfirmationAction(int result)
{
    return new CConfirmationAction(this, result);
}

UIF::CUIFPresentationModel* IUIWinMsgBox::getMessageModel()
{
    if (!m_parameter.isNull() && m_parameter->getId() == PARI::TAV_THUMBNAIL)
        return m_textEntryModel.get();
    if (m_message.starts_with(CUIModelText::kHelpPagePrefix))
    {
        // The page text is set on the first call only, so asking for the model again does not
        // overwrite what it holds by then.
        if (!m_helpPageGiven)
            m_textEntryModel->setText(m_message.c_str());
        m_helpPageGiven = true;
        return m_textEntryModel.get();
    }
    return m_messageModel.get();
}

void IUIWinMsgBox::onTextFinished(const PARI::CParameterPtr& parameter)
{
    if (m_parameter.isNull())
        return;
    const PARI::CVariant* value =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    // The parameter gets its own copy of the value. An undefined entry clears the temporary value
    // instead of leaving an older one in place.
    if (UICI::ParamRules::isDefined(value))
        m_parameter->setTempValue(new PARI::CVariant(*value));
    else
        m_parameter->clearTemp();
}

int IUIWinMsgBox::showMessageBox(int boxType, const char* text,
                                 const PARI::CParameterHandle& parameter, IUIWinMsgBox** box)
{
    if (!s_boxFactory)
    {
        traceError(std::string("No message box factory: box of type ") + std::to_string(boxType) +
                   " with \"" + (text != nullptr ? text : "") + "\" answered as cancelled");
        // editParameter therefore sends nothing when no factory is installed. The box pointer is
        // not written on this path.
        return kCancelled;
    }
    return s_boxFactory->create(boxType, text, parameter, box);
}

void IUIWinMsgBox::setFactory(IFactory* factory)
{
    // Takes ownership and deletes the factory set before; null leaves none installed.
    s_boxFactory.reset(factory);
}

void IUIWinMsgBox::deleteFactory()
{
    s_boxFactory.reset();
}

bool IUIWinMsgBox::hasFactory()
{
    return s_boxFactory != nullptr;
}

UICI::IUIAction* IUIWinMsgBox::createChangeParamAction(int id)
{
    return new CActionChangeParam(id);
}

} // namespace UICUtil
