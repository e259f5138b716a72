#include "stitch_regulator/ASL/CGetIdentityText.h"

#include "stitch_regulator/ASL/CZltVersions.h"

namespace ASL
{

char CGetVersion::s_type = 'E';

void CGetIdentityText::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    exchange(request(), 1, m_reply, m_textLength + 1, m_timeoutMs);
}

std::string CGetIdentityText::checked(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
    {
        const char c = text[i];
        const bool valid =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!valid)
            return INVALID;
    }
    return std::string(text, static_cast<std::size_t>(length));
}

void CGetIdentityText::checkReply()
{
    const char first = m_reply[0];
    if (!accepts(first))
    {
        rejectReply(m_name, static_cast<unsigned char>(first), expected());
        return;
    }
    m_reply[m_textLength + 1] = '\0';
    if (m_versions != nullptr)
        store(*m_versions, first, checked(m_reply + 1, m_textLength));
    succeed();
}

void CGetChassisNumber::store(CZltVersions& versions, char, const std::string& text)
{
    versions.setChassisNumber(text);
}

void CGetProductionDate::store(CZltVersions& versions, char, const std::string& text)
{
    versions.setProductionDate(text);
}

void CGetSerialNumber::store(CZltVersions& versions, char, const std::string& text)
{
    versions.setSerialNumber(text);
}

void CGetVersion::setVersionType(char type)
{
    s_type = type;
}

void CGetVersion::store(CZltVersions& versions, char first, const std::string& text)
{
    if (first == 'H')
        versions.setHardwareRevision(text);
    else if (first == 'E')
        versions.setApplicationVersion(text);
    else
        versions.setBootloaderVersion(text);
}

} // namespace ASL
