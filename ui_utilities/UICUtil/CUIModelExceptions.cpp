/*
 * Collects exception messages as a list of text models for observers to show. A message passes
 * from handle to onMsgException, which drops it, answers it with a help box or appends an entry;
 * getItem serves the entries by position, and the confirm action empties the list through
 * clearAll. The list holds one reference on each entry until clearAll or the destructor releases
 * it.
 */
#include "ui_utilities/UICUtil/CUIModelExceptions.h"

#include "serialisation/EXMI/EExceptionId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIThingContainer.h"

namespace UICUtil
{

namespace modelexceptions
{

// The text cut to the model's limit; a cut text ends in "..." within the limit, so the user sees
// that there is more (the window shows the whole text on a touch).
std::string limited(const std::string& text)
{
    static const std::string kEllipsis = "...";
    if (text.size() <= CUIModelExceptions::TEXT_LIMIT)
        return text;
    return text.substr(0, CUIModelExceptions::TEXT_LIMIT - kEllipsis.size()) + kEllipsis;
}

} // namespace modelexceptions

// A null text becomes an empty one. m_text is cut from m_wholeText, so m_wholeText must be
// declared first in the class: members are initialised in declaration order, not in the order
// written here.
CUIModelExceptions::CException::CException(int exceptionId, int severity, const char* text)
    : UIF::CUIFSimpleTextPresentationModel(
          modelexceptions::limited(text != nullptr ? text : "").c_str(), true),
      m_exceptionId(exceptionId), m_severity(severity), m_wholeText(text != nullptr ? text : ""),
      m_text(modelexceptions::limited(m_wholeText))
{
}

CUIModelExceptions::CActionConfirmOK::CActionConfirmOK(CUIModelExceptions* model) : m_model(model)
{
    TCSI_ASSERT_TEXT(model != nullptr, "confirm action without an exceptions model");
}

void CUIModelExceptions::CActionConfirmOK::doExecute(int)
{
    m_model->clearAll();
}

CUIModelExceptions::CUIModelExceptions(OMThread* thread) : UICI::IUIReactiveAndMsgHandler(thread) {}

CUIModelExceptions::~CUIModelExceptions()
{
    m_confirm = nullptr;
    for (CException* entry : m_entries)
        entry->release();
    m_entries.clear();
}

void CUIModelExceptions::activate(UICI::CUIConfirmationPtr)
{
    setSubscription(MSBI::CMsgException::ID, true);
}

void CUIModelExceptions::deactivate(UICI::CUIConfirmationPtr) {}

bool CUIModelExceptions::createThings()
{
    // The flag keeps a repeated call from taking a second reference, since terminate gives back
    // just one.
    if (!m_created)
    {
        m_created = true;
        UIF::CUIFValueModel::addRef();
    }
    m_confirm = new CActionConfirmOK(this);
    return true;
}

void CUIModelExceptions::terminate()
{
    if (UICI::CUIThingContainer* children = findContainer())
        children->terminate();
    if (m_created)
    {
        // Cleared before the release, which may run destroy and delete this object.
        m_created = false;
        UIF::CUIFValueModel::release();
    }
}

void CUIModelExceptions::destroy()
{
    // A model whose statechart never ran has nothing to end.
    if (!isBehaviorStarted() || isTerminated() || OMReactive::getThread() == nullptr)
    {
        delete this;
        return;
    }
    UICI::IUIReactive::terminate();
}

void CUIModelExceptions::handle(MSBI::CMsgException& message)
{
    onMsgException(message.getSeverity(), message.getExceptionId(), message.getText());
}

void CUIModelExceptions::onMsgException(int32_t severity, int32_t exceptionId, const char* text)
{
    switch (exceptionId)
    {
    case EXMI::TAV_ConditionViolation:
    case EXMI::TAV_ThreadBreak:
    case EXMI::TAV_ThreadRunOut:
    case EXMI::TAV_MainDriveBlocked:
        return;
    // Low memory adds no entry and tells no observer; it only asks for the help box.
    case EXMI::TAV_LowMemory:
        (void)UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(HELP_BOX_TYPE,
                                                                             LOW_MEMORY_HELP);
        return;
    default:
        break;
    }
    auto* entry = new CException(exceptionId, severity, text);
    entry->addRef();
    m_entries.push_back(entry);
    notifyObservers();
}

void CUIModelExceptions::clearAll()
{
    for (CException* entry : m_entries)
        entry->release();
    m_entries.clear();
    // Told once the list is empty, so observers that read it back find no released entry.
    notifyObservers();
}

UIF::CUIFPresentationModel* CUIModelExceptions::getItem(float value)
{
    // Positions start at 1 and the fraction is cut: 2.9 gives position 2, index 1, while 0.9 gives
    // 0 and so null. No reference is added for the caller, who needs one to keep the entry past
    // clearAll.
    const auto position = static_cast<long long>(value);
    if (position < 1 || position > static_cast<long long>(m_entries.size()))
        return nullptr;
    return m_entries[static_cast<std::size_t>(position - 1)];
}

} // namespace UICUtil
