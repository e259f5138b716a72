#include "ui_utilities/UICUtil/CUIModelFileContainer.h"

#include "serialisation/SERI/IFileContainer.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"

#include <cstdio>

namespace UICUtil
{

// ---- CFile

CUIModelFileContainer::CFile::CFile(const std::string& path, const std::string& name)
    : m_name(name), m_path(path)
{
}

CUIModelFileContainer::CFile::~CFile()
{
    if (m_executer != nullptr)
        m_executer->terminate();
    if (m_text != nullptr)
        m_text->release();
    if (m_picture != nullptr)
        m_picture->release();
}

UIF::IUIFTextProvider* CUIModelFileContainer::CFile::getTextProvider()
{
    // With a picture the item shows only what its script says; without, its name as well.
    if (m_picture != nullptr)
        std::snprintf(m_display, sizeof m_display, "%s", m_status.c_str());
    else if (m_status.empty())
        std::snprintf(m_display, sizeof m_display, "%s", m_name.c_str());
    else
        std::snprintf(m_display, sizeof m_display, "%s: %s", m_name.c_str(), m_status.c_str());
    if (m_text == nullptr)
    {
        m_text = new UIF::CUIFSimpleTextProvider(m_display, false);
        m_text->addRef();
    }
    return m_text;
}

UIF::IUIFBitmapProvider* CUIModelFileContainer::CFile::getBitmapProvider()
{
    if (m_picture != nullptr)
        return m_picture;
    const size_t dot = m_path.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    RcPtr<FSAI::IReader> reader;
    SERI::IFileContainer::CFactory::getInstance().openMember(reader,
                                                             m_path.substr(0, dot) + ".png");
    if (reader.isNull())
        return nullptr;
    m_picture = new UIF::CUIFStreamedBitmapProvider();
    m_picture->setTransparentColorIndex(0xFFFF);
    m_picture->addRef();
    m_picture->loadFromReader(new CUIBitmapStreamFactory::CStreamReader(reader, "png"));
    return m_picture;
}

void CUIModelFileContainer::CFile::toggleRun()
{
    if (m_executer != nullptr)
    {
        m_executer->setSessionVariable("$abort", 1.0);
        return;
    }
    m_executer = new CMDI::CCmdExecuter();
    if (m_executer->load(m_path.c_str()))
    {
        addRef();
        m_status = RUNNING_TEXT;
        m_sessionId = m_executer->execute(this, false);
    }
    else
    {
        m_executer->terminate();
        m_executer = nullptr;
        m_status = LOAD_FAILED_TEXT + m_path;
    }
    notifyObservers();
}

void CUIModelFileContainer::CFile::scriptEnded()
{
    if (m_executer == nullptr)
        return;
    m_executer->terminate();
    m_executer = nullptr;
    m_status.clear();
    notifyObservers();
    release();
}

void CUIModelFileContainer::CFile::receive(const CMDI::CMsgCMDOutput& message)
{
    if (m_executer == nullptr || message.getSessionId() != m_sessionId)
        return;
    m_status = message.getText();
    notifyObservers();
}

// ---- the companion models

namespace
{
// The companions outlive their container when a widget still holds them: then nothing is selected.
CUIModelFileContainer::CFile* selectedOf(CUIModelFileContainer* container)
{
    return container != nullptr ? container->findSelectedFile() : nullptr;
}
} // namespace

UIF::IUIFBitmapProvider* CUIModelFileContainer::CModelSelectedFile::getBitmapProvider()
{
    CFile* file = selectedOf(m_container);
    return file != nullptr ? file->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUIModelFileContainer::CModelSelectedFile::getTextProvider()
{
    CFile* file = selectedOf(m_container);
    return file != nullptr ? file->getTextProvider() : nullptr;
}

bool CUIModelFileContainer::CModelSelectedFile::isSelected()
{
    CFile* file = selectedOf(m_container);
    return file != nullptr && file->isSelected();
}

bool CUIModelFileContainer::CModelSelectedFile::isVisible()
{
    return selectedOf(m_container) != nullptr;
}

float CUIModelFileContainer::CModelStartStopScript::getValue()
{
    CFile* file = selectedOf(m_container);
    return file != nullptr && file->isRunning() ? 1.0f : 0.0f;
}

bool CUIModelFileContainer::CModelStartStopScript::isEnabled()
{
    return selectedOf(m_container) != nullptr;
}

void CUIModelFileContainer::CModelStartStopScript::setValue(float value)
{
    CFile* file = selectedOf(m_container);
    if (file != nullptr && value != getValue())
        file->toggleRun();
}

// ---- the container

CUIModelFileContainer::CUIModelFileContainer(const std::string& containerName,
                                             const std::string& pattern)
    : m_containerName(containerName), m_pattern(pattern)
{
    list();
}

CUIModelFileContainer::~CUIModelFileContainer()
{
    if (m_selectedModel != nullptr)
    {
        m_selectedModel->m_container = nullptr;
        m_selectedModel->release();
    }
    if (m_startStopModel != nullptr)
    {
        m_startStopModel->m_container = nullptr;
        m_startStopModel->release();
    }
    dropFiles();
}

void CUIModelFileContainer::dropFiles()
{
    for (CFile* file : m_files)
    {
        file->removeObserver(this);
        file->release();
    }
    m_files.clear();
    m_selected = -1;
}

void CUIModelFileContainer::list()
{
    dropFiles();
    RcPtr<SERI::IFileContainer> container;
    SERI::IFileContainer::CFactory::getInstance().openContainer(container, m_containerName);
    if (container.isNull())
        return;
    RcHandle<FSAI::IFileEnumerator> enumerator;
    container->createFileEnumerator(enumerator, m_pattern);
    if (enumerator.isNull())
        return;
    while (enumerator->hasMore())
    {
        const FSAI::CFileInfo info = enumerator->getNext();
        auto* file = new CFile(m_containerName + "|" + info.getName(), info.getName());
        file->addRef();
        file->addObserver(this);
        m_files.push_back(file);
    }
}

CUIModelFileContainer::CFile* CUIModelFileContainer::selectedFile() const
{
    return m_selected >= 0 && static_cast<size_t>(m_selected) < m_files.size()
               ? m_files[static_cast<size_t>(m_selected)]
               : nullptr;
}

UIF::CUIFPresentationModel* CUIModelFileContainer::getSelectedFile(bool asModel)
{
    if (!asModel)
        return selectedFile();
    if (m_selectedModel == nullptr)
    {
        m_selectedModel = new CModelSelectedFile(this);
        m_selectedModel->addRef();
    }
    return m_selectedModel;
}

CUIModelFileContainer::CModelStartStopScript* CUIModelFileContainer::getStartStopModel()
{
    if (m_startStopModel == nullptr)
    {
        m_startStopModel = new CModelStartStopScript(this);
        m_startStopModel->addRef();
    }
    return m_startStopModel;
}

void CUIModelFileContainer::getSelectedName(std::string& out)
{
    const int index = static_cast<int>(getValue());
    out = index >= 0 && static_cast<size_t>(index) < m_files.size()
              ? m_files[static_cast<size_t>(index)]->getMemberName()
              : std::string();
}

UIF::CUIFPresentationModel* CUIModelFileContainer::getItem(float value)
{
    const auto index = static_cast<unsigned>(static_cast<int>(value));
    return index < m_files.size() ? m_files[index] : nullptr;
}

void CUIModelFileContainer::notifyAll()
{
    notifyObservers();
    if (m_selectedModel != nullptr)
        m_selectedModel->notifyObservers();
}

void CUIModelFileContainer::setValue(float value)
{
    const int index = static_cast<int>(value);
    if (!m_runOnSelect)
    {
        m_selected = index;
        notifyAll();
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_files.size())
        return;
    CFile* current = selectedFile();
    const bool busy = current != nullptr && current->isRunning();
    if (busy && index != m_selected)
        return;
    m_selected = index;
    m_files[static_cast<size_t>(index)]->toggleRun();
    notifyAll();
}

void CUIModelFileContainer::modelChanged(UIF::CUIFModel*)
{
    if (m_selectedModel != nullptr)
        m_selectedModel->notifyObservers();
    if (m_startStopModel != nullptr)
        m_startStopModel->notifyObservers();
}

} // namespace UICUtil
