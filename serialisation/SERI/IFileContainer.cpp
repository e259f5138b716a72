#include "serialisation/SERI/IFileContainer.h"

#include "platform/win/WinPath.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cctype>
#include <vector>

namespace SERI
{

namespace
{
std::string fileContainerLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

IFileContainer::CFactory& IFileContainer::CFactory::getInstance()
{
    static CFactory factory;
    return factory;
}

std::string IFileContainer::CFactory::extensionOf(const std::string& fileName)
{
    const std::string lower = fileContainerLower(fileName);
    const size_t dot = lower.rfind('.');
    return dot == std::string::npos ? lower : lower.substr(dot + 1);
}

void IFileContainer::CFactory::registerType(const std::string& extension, Creator creator,
                                            Closer closer)
{
    const std::string key = fileContainerLower(extension);
    TCSI_ASSERT(m_creators.find(key) == m_creators.end());
    m_creators[key] = creator;
    m_closers[key] = closer;
}

void IFileContainer::CFactory::closeContainer(const std::string& fileName)
{
    if (fileName.empty())
    {
        for (const auto& entry : m_closers)
        {
            if (entry.second != nullptr)
                entry.second("");
        }
        return;
    }
    auto closer = m_closers.find(extensionOf(fileName));
    if (closer != m_closers.end() && closer->second != nullptr)
        closer->second(fileName.c_str());
}

void IFileContainer::CFactory::openContainer(RcPtr<IFileContainer>& out,
                                             const std::string& fileName)
{
    out = nullptr;
    auto creator = m_creators.find(extensionOf(fileName));
    if (creator == m_creators.end() || creator->second == nullptr)
        return;
    creator->second(out, fileName.c_str());
    if (!out.isNull() && !out->open())
        out = nullptr;
}

void IFileContainer::CFactory::openMember(RcPtr<FSAI::IReader>& out, const std::string& memberPath)
{
    out = nullptr;
    // The container is named up to the first bar; the member is the rest without its bars.
    const size_t bar = memberPath.find('|');
    if (bar == std::string::npos || bar + 1 == memberPath.size())
        return;
    const std::string containerName = memberPath.substr(0, bar);
    std::string member;
    for (size_t i = bar + 1; i < memberPath.size(); ++i)
    {
        if (memberPath[i] != '|')
            member += memberPath[i];
    }
    // A container may live in another folder ("V:\x.zip") but is never found by climbing; a
    // member name is always relative to its container.
    if (WinPath::climbsUp(containerName) || (!member.empty() && !WinPath::staysInside(member)))
    {
        reportRefusedPath(memberPath.c_str());
        return;
    }
    RcPtr<IFileContainer> container;
    openContainer(container, containerName);
    if (container.isNull())
        return;
    container->openReader(out, member.c_str());
}

} // namespace SERI
