// The two models that come with the bitmap stream factory: the list of installed languages and
// the picture named by a parameter's value. Window thread.
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"

#include <cctype>

namespace UICUtil
{

// ---- CModelLanguages

CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel::CLanguagePresentationModel(
    const std::string& fileName, const std::string& displayName)
    : m_fileName(fileName), m_displayName(displayName)
{
}

CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel::~CLanguagePresentationModel()
{
    if (m_text != nullptr)
        m_text->release();
}

UIF::IUIFTextProvider*
CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel::getTextProvider()
{
    if (m_text == nullptr)
    {
        m_text = new UIF::CUIFSimpleTextProvider(m_displayName.c_str(), true);
        m_text->addRef();
    }
    return m_text;
}

CUIBitmapStreamFactory::CModelLanguages::~CModelLanguages()
{
    for (CLanguagePresentationModel* language : m_languages)
        language->release();
}

std::string CUIBitmapStreamFactory::CModelLanguages::displayNameOf(const std::string& fileName)
{
    const std::string prefix = LANGUAGE_PREFIX;
    const std::string suffix = ".zip";
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    std::string display =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    display[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(display[0])));
    return display;
}

void CUIBitmapStreamFactory::CModelLanguages::build()
{
    if (!m_languages.empty())
        return;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return;
    RcHandle<FSAI::IFileEnumerator> enumerator;
    files->createFileEnumerator(enumerator, "*");
    if (enumerator.isNull())
        return;
    while (enumerator->hasMore())
    {
        const FSAI::CFileInfo info = enumerator->getNext();
        if ((info.getFlags() & FSAI::CFileInfo::eFlagFolder) != 0)
            continue;
        const std::string display = displayNameOf(info.getName());
        if (display.empty())
            continue;
        auto* language = new CLanguagePresentationModel(info.getName(), display);
        language->addRef();
        m_languages.push_back(language);
    }
}

float CUIBitmapStreamFactory::CModelLanguages::getMaximum()
{
    build();
    return static_cast<float>(m_languages.size()) - 1.0f;
}

UIF::CUIFPresentationModel* CUIBitmapStreamFactory::CModelLanguages::getItem(float value)
{
    const auto index = static_cast<unsigned>(static_cast<int>(value));
    return index < m_languages.size() ? m_languages[index] : nullptr;
}

float CUIBitmapStreamFactory::CModelLanguages::getValue()
{
    build();
    if (m_selected < 0)
    {
        const PARI::CParameterPtr current =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_CURRENT_LANGUAGE);
        const PARI::CVariant* value =
            current.isNull() ? nullptr : current->getValue(PARI::TEMP, true);
        if (value != nullptr && value->isString())
        {
            for (size_t i = 0; i < m_languages.size(); ++i)
            {
                if (m_languages[i]->getDisplayName() == value->getString())
                {
                    m_selected = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    return static_cast<float>(m_selected);
}

void CUIBitmapStreamFactory::CModelLanguages::setValue(float value)
{
    m_selected = static_cast<int>(value);
    notifyObservers();
    if (value >= getMinimum() && value <= getMaximum())
    {
        if (UIF::IUIFBitmapStreamFactory* factory = UIF::getBitmapStreamFactory())
            factory->setLanguage(
                m_languages[static_cast<size_t>(m_selected)]->getDisplayName().c_str());
    }
}

// ---- CModelParamToBitmap

CUIBitmapStreamFactory::CModelParamToBitmap::CModelParamToBitmap(int parameterId,
                                                                 const std::string& prefix)
    : m_parameterId(parameterId), m_prefix(prefix)
{
    subscribe(parameterId, true);
}

CUIBitmapStreamFactory::CModelParamToBitmap::CModelParamToBitmap(UIF::CUIFModel* source,
                                                                 const std::string& prefix)
    : m_prefix(prefix)
{
    m_source = source;
    if (m_source)
        m_source->addObserver(this);
}

CUIBitmapStreamFactory::CModelParamToBitmap::~CModelParamToBitmap()
{
    if (m_source)
        m_source->removeObserver(this);
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::CModelParamToBitmap::getTextProvider()
{
    if (m_text)
        return m_text.get();
    std::string text;
    bool have = false;
    if (m_source)
    {
        UIF::TUIFRef<UIF::IUIFTextProvider> provider(m_source->getTextProvider());
        if (provider && provider->getText() != nullptr)
        {
            text = provider->getText();
            have = true;
        }
    }
    else if (m_parameterId >= 0)
    {
        const PARI::CParameterPtr parameter =
            PARI::CMsgPARParameterChanged::getLastParameter(m_parameterId);
        const PARI::CVariant* value =
            parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
        if (value != nullptr && !value->isEmpty())
        {
            if (value->isString())
                text = value->getString();
            else
                value->toText(text);
            have = true;
        }
    }
    // An empty text makes no provider (the simple provider keeps none).
    if (have && !text.empty())
        m_text = new UIF::CUIFSimpleTextProvider(text.c_str(), true);
    return m_text.get();
}

UIF::IUIFBitmapProvider* CUIBitmapStreamFactory::CModelParamToBitmap::getBitmapProvider()
{
    if (m_bitmap)
        return m_bitmap.get();
    UIF::IUIFTextProvider* text = getTextProvider();
    if (text == nullptr || text->getText() == nullptr)
        return nullptr;
    const std::string name = m_prefix + text->getText();
    UIF::IUIFBitmapStreamFactory* factory = UIF::getBitmapStreamFactory();
    if (factory != nullptr && factory->exists(name.c_str()))
    {
        auto* provider = new UIF::CUIFLoadableBitmapProvider(name.c_str(), nullptr);
        provider->setTransparentColorIndex(0xFFFF);
        m_bitmap = provider;
    }
    return m_bitmap.get();
}

void CUIBitmapStreamFactory::CModelParamToBitmap::changed()
{
    m_bitmap = nullptr;
    m_text = nullptr;
    notifyObservers();
}

void CUIBitmapStreamFactory::CModelParamToBitmap::receive(const PARI::CMsgPARParameterChanged&)
{
    changed();
}

void CUIBitmapStreamFactory::CModelParamToBitmap::modelChanged(UIF::CUIFModel*)
{
    changed();
}

} // namespace UICUtil
