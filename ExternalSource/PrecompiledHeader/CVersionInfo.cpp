#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>
#include <utility>

CVersionInfo::CVersionInfo(std::string name, uint16_t major, uint16_t minor, uint16_t build)
    : m_build(build), m_minor(minor), m_major(major), m_name(std::move(name))
{
    TCSI_ASSERT(major < 100);
    TCSI_ASSERT(minor < 100);
    TCSI_ASSERT(build < 100);
}

std::string CVersionInfo::toString() const
{
    char text[kMaxTextLength + 1];
    const int length = std::snprintf(text, sizeof text, "%s_V%02u.%02u.%02u", m_name.c_str(),
                                     unsigned{m_major}, unsigned{m_minor}, unsigned{m_build});
    TCSI_ASSERT(length >= 0 && static_cast<std::size_t>(length) <= kMaxTextLength);
    return text;
}

std::string CVersionInfo::toLongString() const
{
    char text[kMaxLongTextLength + 1];
    const int length =
        std::snprintf(text, sizeof text, "%s_V%02u.%02u.%02u %s %s", m_name.c_str(),
                      unsigned{m_major}, unsigned{m_minor}, unsigned{m_build}, __DATE__, __TIME__);
    TCSI_ASSERT(length >= 0 && static_cast<std::size_t>(length) <= kMaxLongTextLength);
    return text;
}

bool CVersionInfo::isSameMajorVersion(const CVersionInfo& other) const
{
    return m_name == other.m_name && m_major == other.m_major;
}

bool CVersionInfo::isSameMinorVersion(const CVersionInfo& other) const
{
    return isSameMajorVersion(other) && m_minor == other.m_minor;
}

bool CVersionInfo::operator==(const CVersionInfo& other) const
{
    return isSameMinorVersion(other) && m_build == other.m_build;
}
