// The version record of a software component: a name and three numbers below 100, printed as
// "EmulatorKR7_V28.45.90". A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

class CVersionInfo
{
public:
    // A number of 100 or more is a broken invariant (major is checked first, then minor, build).
    CVersionInfo(std::string name, uint16_t major, uint16_t minor, uint16_t build);

    // "%s_V%02u.%02u.%02u" of name, major, minor, build; over 40 characters is a broken invariant.
    std::string toString() const;
    // The same followed by the build date and time of the program; over 80 characters is a
    // broken invariant.
    std::string toLongString() const;

    uint16_t getMajor() const { return m_major; }
    uint16_t getMinor() const { return m_minor; }
    uint16_t getBuild() const { return m_build; }
    std::string getName() const { return m_name; }

    bool isSameMajorVersion(const CVersionInfo& other) const;
    bool isSameMinorVersion(const CVersionInfo& other) const;
    bool operator==(const CVersionInfo& other) const;

    static constexpr std::size_t kMaxTextLength = 40;
    static constexpr std::size_t kMaxLongTextLength = 80;

private:
    uint16_t m_build;
    uint16_t m_minor;
    uint16_t m_major;
    std::string m_name;
};
