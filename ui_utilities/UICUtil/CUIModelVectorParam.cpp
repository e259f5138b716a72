#include "ui_utilities/UICUtil/CUIModelVectorParam.h"

#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"

#include <cmath>

namespace UICUtil
{

namespace
{
// The effective value of the last published parameter of the id, or null.
const PARI::CVariant* publishedValue(int id, PARI::CParameterPtr& holder)
{
    holder = PARI::CMsgPARParameterChanged::getLastParameter(id);
    return holder.isNull() ? nullptr : holder->getValue(PARI::TEMP, true);
}
} // namespace

CUIModelVectorParam::CVectorItemModel::CVectorItemModel(PARI::CParameterPtr element,
                                                        const std::string* prefix)
    : m_element(std::move(element)), m_prefix(prefix)
{
}

bool CUIModelVectorParam::CVectorItemModel::elementText(std::string& text) const
{
    const PARI::CVariant* value =
        m_element.isNull() ? nullptr : m_element->getValue(PARI::TEMP, true);
    if (value == nullptr || value->isEmpty())
        return false;
    if (value->isString())
    {
        text = value->getString();
        return true;
    }
    // The text form ends numbers with a blank, which is no part of a name.
    value->toText(text);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return true;
}

const char* CUIModelVectorParam::CVectorItemModel::getName()
{
    std::string text;
    if (m_name.empty() && m_prefix != nullptr && elementText(text))
        m_name = *m_prefix + text;
    return m_name.c_str();
}

UIF::IUIFBitmapProvider* CUIModelVectorParam::CVectorItemModel::getBitmapProvider()
{
    std::string text;
    if (m_prefix != nullptr && !m_bitmapProvider && elementText(text))
    {
        const std::string name = *m_prefix + text;
        UIF::IUIFBitmapStreamFactory* factory = UIF::getBitmapStreamFactory();
        if (factory != nullptr && factory->exists(name.c_str()))
        {
            auto* provider = new UIF::CUIFLoadableBitmapProvider(name.c_str(), nullptr);
            provider->setTransparentColorIndex(0xFFFF);
            m_bitmapProvider = provider;
        }
    }
    return m_bitmapProvider.get();
}

UIF::IUIFTextProvider* CUIModelVectorParam::CVectorItemModel::getTextProvider()
{
    std::string text;
    if (!m_textProvider && elementText(text))
    {
        UIF::IUIFBitmapProvider* bitmap = getBitmapProvider();
        if (bitmap == nullptr || bitmap->getBitmap() == nullptr)
            m_textProvider = new UIF::CUIFSimpleTextProvider(text.c_str(), true);
    }
    return m_textProvider.get();
}

CUIModelVectorParam::CUIModelVectorParam(int listParameterId, int valueParameterId,
                                         const char* itemNamePrefix, const char* filter)
    : m_valueParameterId(valueParameterId), m_filter(filter != nullptr ? filter : ""),
      m_itemNamePrefix(itemNamePrefix != nullptr ? itemNamePrefix : ""),
      m_listParameterId(listParameterId)
{
    TCSI_ASSERT(listParameterId != -1 && valueParameterId != -1);
    subscribe(listParameterId, true);
    subscribe(valueParameterId, true);
    buildItems();
}

// The items go before the prefix they point to.
CUIModelVectorParam::~CUIModelVectorParam()
{
    releaseItems();
}

void CUIModelVectorParam::releaseItems()
{
    for (CVectorItemModel* item : m_items)
        item->release();
    m_items.clear();
}

void CUIModelVectorParam::buildItems()
{
    if (!m_items.empty())
        return;
    PARI::CParameterPtr list;
    const PARI::CVariant* value = publishedValue(m_listParameterId, list);
    if (value == nullptr)
        return;
    const std::string* prefix = m_itemNamePrefix.empty() ? nullptr : &m_itemNamePrefix;
    auto add = [&](PARI::CVariant* element) {
        auto* item = new CVectorItemModel(
            PARI::CParameterPtr(new PARI::CParameter(m_valueParameterId, element)), prefix);
        item->addRef();
        m_items.push_back(item);
    };
    if (value->isStringList())
    {
        for (const std::string& element : value->getStringList())
            if (m_filter.empty() || m_filter.find("," + element + ",") != std::string::npos)
                add(new PARI::CVariant(element));
    }
    else if (value->isLongList())
    {
        for (int32_t element : value->getLongList())
            add(new PARI::CVariant(element));
    }
}

float CUIModelVectorParam::getMaximum()
{
    return static_cast<float>(m_items.size()) - 1.0f;
}

UIF::CUIFPresentationModel* CUIModelVectorParam::getItem(float value)
{
    const float index = std::trunc(value);
    if (!(index >= 0.0f) || index >= static_cast<float>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

float CUIModelVectorParam::getValue()
{
    PARI::CParameterPtr holder;
    const PARI::CVariant* value = publishedValue(m_valueParameterId, holder);
    if (value == nullptr || value->isEmpty())
        return -1.0f;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const PARI::CVariant* element = m_items[i]->getElement()->getValue(PARI::TEMP, true);
        if (PARI::CVariant::isEqualAs(value, element, value->getType()))
            return static_cast<float>(i);
    }
    return -1.0f;
}

void CUIModelVectorParam::setValue(float value)
{
    if (value >= getMinimum() && value <= getMaximum())
        send(m_items[static_cast<size_t>(value)]->getElement());
    notifyObservers();
}

void CUIModelVectorParam::receive(const PARI::CMsgPARParameterChanged& message)
{
    const int id = message.getParameter()->getId();
    if (id == m_listParameterId)
    {
        releaseItems();
        buildItems();
    }
    if (id == m_listParameterId || id == m_valueParameterId)
        notifyObservers();
}

} // namespace UICUtil
