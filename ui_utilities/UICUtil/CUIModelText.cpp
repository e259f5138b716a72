#include "ui_utilities/UICUtil/CUIModelText.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EVariantType.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace UICUtil
{

namespace
{
constexpr std::size_t kHelpPagePrefixLength = 6;
constexpr uint16_t kThumbnailTransparent = 0xffff;
} // namespace

CUIModelText::CAction::CAction(CUIModelText* model)
{
    TCSI_ASSERT(model != nullptr);
    m_model = model;
}

void CUIModelText::CActionAddText::doExecute(int)
{
    m_model->addText(m_text);
}

void CUIModelText::CActionBackSpace::doExecute(int)
{
    m_model->backSpace();
}

void CUIModelText::CActionClear::doExecute(int)
{
    m_model->clear();
}

void CUIModelText::CActionFinished::doExecute(int)
{
    m_model->notifyFinished();
}

// The text provider borrows the buffer: its address is fixed before the member is filled.
CUIModelText::CUIModelText() : UIF::CUIFSimpleTextPresentationModel(m_text, false) {}

CUIModelText::~CUIModelText() = default;

void CUIModelText::copyText(const char* text)
{
    m_text[0] = '\0';
    if (text != nullptr)
    {
        std::strncpy(m_text, text, kMaxLength);
        m_text[kMaxLength] = '\0';
    }
}

void CUIModelText::setParameter(const PARI::CParameterPtr& parameter)
{
    m_parameter = parameter;
    loadTextFromParameter();
    notifyTextChanged();
}

void CUIModelText::setText(const char* text)
{
    m_parameter = nullptr;
    copyText(text);
    notifyTextChanged();
}

void CUIModelText::addText(const char* text)
{
    if (m_clearOnNextInput)
        clear();
    if (text != nullptr)
    {
        const std::size_t length = std::strlen(m_text);
        std::strncat(m_text, text, static_cast<std::size_t>(kMaxLength) - length);
    }
    notifyTextChanged();
}

void CUIModelText::backSpace()
{
    const std::size_t length = std::strlen(m_text);
    if (length == 0)
        return;
    m_text[length - 1] = '\0';
    notifyTextChanged();
}

void CUIModelText::clear()
{
    m_text[0] = '\0';
    m_clearOnNextInput = false;
    notifyTextChanged();
}

bool CUIModelText::readNumber(float& number) const
{
    number = 0.0f;
    return std::sscanf(m_text, "%f", &number) == 1;
}

PARI::CParameterPtr CUIModelText::makeParameter() const
{
    if (m_parameter.isNull())
        return {};
    float number = 0.0f;
    const bool isNumber = readNumber(number);
    const int id = m_parameter->getId();
    PARI::CVariant* value = nullptr;
    switch (PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id)))
    {
    case PARI::VT_BOOL:
        value = new PARI::CVariant(isNumber && number > 0.0f);
        break;
    case PARI::VT_LONG:
        value = new PARI::CVariant(UICI::ParamRules::truncate(number));
        break;
    case PARI::VT_FLOAT:
        value = new PARI::CVariant(number);
        break;
    case PARI::VT_STRING:
        value = new PARI::CVariant(m_text);
        break;
    default:
        return {};
    }
    return PARI::CParameterPtr(new PARI::CParameter(id, value));
}

void CUIModelText::notifyTextChanged()
{
    float number = 0.0f;
    const bool isNumber = readNumber(number);
    const PARI::CParameterPtr parameter = makeParameter();
    // An observer may leave while it is told: the round walks the list of its start.
    for (ITextCB* callback : std::vector<ITextCB*>(m_callbacks))
    {
        callback->onTextChanged(parameter);
        if (isNumber)
            callback->onNumberChanged(number);
    }
    notifyObservers();
}

void CUIModelText::notifyFinished()
{
    float number = 0.0f;
    const bool isNumber = readNumber(number);
    const PARI::CParameterPtr parameter = makeParameter();
    for (ITextCB* callback : std::vector<ITextCB*>(m_callbacks))
    {
        callback->onTextFinished(parameter);
        if (isNumber)
            callback->onNumberFinished(number);
    }
}

void CUIModelText::loadTextFromParameter()
{
    m_text[0] = '\0';
    if (m_parameter.isNull())
        return;
    const PARI::CVariant* value = m_parameter->getValue(PARI::TEMP, true);
    if (!UICI::ParamRules::isDefined(value))
        return;
    if (value->isBool())
        copyText(value->getBool() ? "true" : "false");
    else if (value->isLong())
        std::snprintf(m_text, sizeof m_text, "%d", static_cast<int>(value->getLong()));
    else if (value->isFloat())
        std::snprintf(m_text, sizeof m_text, "%.2f", static_cast<double>(value->getFloat()));
    else if (value->isString() && m_parameter->getId() != PARI::TAV_THUMBNAIL)
        copyText(value->getString().c_str());
}

void CUIModelText::addTextCB(ITextCB* callback)
{
    if (callback != nullptr)
        m_callbacks.push_back(callback);
}

void CUIModelText::removeTextCB(ITextCB* callback)
{
    const auto found = std::find(m_callbacks.begin(), m_callbacks.end(), callback);
    if (found != m_callbacks.end())
        m_callbacks.erase(found);
}

UICI::IUIAction* CUIModelText::createAddTextAction(const char* text)
{
    return new CActionAddText(this, text);
}

UICI::IUIAction* CUIModelText::createBackSpaceAction()
{
    return new CActionBackSpace(this);
}

UICI::IUIAction* CUIModelText::createClearAction()
{
    return new CActionClear(this);
}

UICI::IUIAction* CUIModelText::createFinishedAction()
{
    return new CActionFinished(this);
}

bool CUIModelText::createThings()
{
    addRef();
    return UICI::IUIThing::createThings();
}

void CUIModelText::terminate()
{
    UICI::IUIThing::terminate();
    release();
}

UIF::IUIFBitmapProvider* CUIModelText::getBitmapProvider()
{
    if (!m_bitmapProvider && !m_parameter.isNull() && m_parameter->getId() == PARI::TAV_THUMBNAIL)
    {
        const PARI::CVariant* value = m_parameter->getValue(PARI::TEMP, true);
        if (UICI::ParamRules::isDefined(value) && value->isByteArray() &&
            value->getByteArray() != nullptr)
        {
            // The bytes stay in the bound parameter, which the model holds.
            auto* provider = new UIF::CUIFStreamedBitmapProvider();
            provider->setTransparentColorIndex(kThumbnailTransparent);
            const BTI::CByteArray* bytes = value->getByteArray();
            provider->loadFromStream(bytes->getData(), bytes->getSize());
            m_bitmapProvider = provider;
        }
        else if (UICI::ParamRules::isDefined(value) && value->isString())
        {
            auto* provider =
                new UIF::CUIFLoadableBitmapProvider(value->getString().c_str(), nullptr);
            provider->setTransparentColorIndex(kThumbnailTransparent);
            m_bitmapProvider = provider;
        }
    }
    return m_bitmapProvider.get();
}

void CUIModelText::prepareDraw(UIF::CUIFWidget* widget)
{
    if (widget == nullptr || widget->getWidgetType() != UIF::eWidgetPanel ||
        std::strncmp(m_text, kHelpPagePrefix, kHelpPagePrefixLength) != 0 ||
        widget->getUserValue() != 0.0f)
        return;
    // Each panel becomes a help page once.
    widget->setUserValue(1);
    widget->showHtmlPage(m_text + kHelpPagePrefixLength);
    m_text[0] = '\0';
    m_scrollModel = static_cast<UIF::CUIFPanel*>(widget)->getScrollModel();
    registerCode(1, true);
    registerCode(2, true);
}

void CUIModelText::receive(const MIEI::CMsgMIEEncoderValueChanged& message)
{
    if (!m_scrollModel || message.getTicksPerRotation() == 0)
        return;
    const int64_t step =
        static_cast<int64_t>(message.getDelta()) * kScrollPerTurn / message.getTicksPerRotation();
    int64_t position = UICI::ParamRules::truncate(m_scrollModel->getValue()) + step;
    if (m_scrollModel->getMaximum() < static_cast<float>(position))
        position = UICI::ParamRules::truncate(m_scrollModel->getMaximum());
    if (position < 0)
        position = 0;
    m_scrollModel->setValue(static_cast<float>(position));
}

} // namespace UICUtil
