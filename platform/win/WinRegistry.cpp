#include "platform/win/WinRegistry.h"

#include "platform/win/WinFileReplacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace
{

const char* const kHeader = "T52SIM REGISTRY 1";

struct CValue
{
    std::string name;
    uint32_t type = REG_NONE;
    std::vector<unsigned char> bytes;
};

struct CKey
{
    std::string path;
    // By lower-case name.
    std::map<std::string, CValue> values;
};

// What identifies one version of the file on disk.
struct CFileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const CFileStamp&) const = default;
};

struct CStore
{
    std::mutex mutex;
    std::string fileName;
    bool loaded = false;
    CFileStamp stamp;
    // By lower-case path.
    std::map<std::string, CKey> keys;
    WinRegistry::ReportHandler reporter = nullptr;
    std::string lastReport;
};

CStore& store()
{
    static CStore* instance = new CStore();
    return *instance;
}

std::string lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool hasControlCharacters(const std::string& text)
{
    for (char c : text)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        {
            return true;
        }
    }
    return false;
}

// Separator runs collapse, leading and trailing separators go; empty when nothing is left or the
// path cannot be stored.
std::string canonicalPath(const std::string& path)
{
    std::string out;
    for (char c : path)
    {
        if (c == '\\')
        {
            if (!out.empty() && out.back() != '\\')
            {
                out.push_back('\\');
            }
        }
        else
        {
            out.push_back(c);
        }
    }
    if (!out.empty() && out.back() == '\\')
    {
        out.pop_back();
    }
    if (hasControlCharacters(out) || out.find(']') != std::string::npos)
    {
        return {};
    }
    return out;
}

CFileStamp stampOf(const std::string& fileName)
{
    CFileStamp stamp;
    struct stat info
    {
    };
    if (::stat(fileName.c_str(), &info) == 0)
    {
        stamp.exists = true;
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modifiedNs =
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return stamp;
}

void report(CStore& s, const std::string& text)
{
    s.lastReport = text;
    if (s.reporter != nullptr)
    {
        s.reporter(text);
    }
    else
    {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One value line: "<quoted name>=<type>:<hex bytes>". Empty result on success, else what is wrong.
std::string parseValue(const std::string& line, CValue& value)
{
    std::size_t i = 1;
    std::string name;
    bool closed = false;
    while (i < line.size())
    {
        char c = line[i++];
        if (c == '"')
        {
            closed = true;
            break;
        }
        if (c == '\\')
        {
            if (i >= line.size() || (line[i] != '\\' && line[i] != '"'))
            {
                return "bad escape in a value name";
            }
            c = line[i++];
        }
        name.push_back(c);
    }
    if (!closed)
    {
        return "unterminated value name";
    }
    if (i >= line.size() || line[i] != '=')
    {
        return "'=' expected after the value name";
    }
    ++i;
    std::size_t digitsStart = i;
    uint64_t type = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) &&
           i - digitsStart < 10)
    {
        type = type * 10 + static_cast<uint64_t>(line[i++] - '0');
    }
    if (i == digitsStart || type > 0xFFFFFFFFu || i >= line.size() || line[i] != ':')
    {
        return "value type expected as '<number>:'";
    }
    ++i;
    if ((line.size() - i) % 2 != 0)
    {
        return "odd number of hex digits";
    }
    value.bytes.clear();
    for (; i < line.size(); i += 2)
    {
        const int high = hexDigit(line[i]);
        const int low = hexDigit(line[i + 1]);
        if (high < 0 || low < 0)
        {
            return "bad hex digit";
        }
        value.bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    value.name = name;
    value.type = static_cast<uint32_t>(type);
    return {};
}

// Parses the whole text; false (with the line number and the reason) on the first bad line.
bool parse(const std::string& text, std::map<std::string, CKey>& keys, int& badLine,
           std::string& reason)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    CKey* current = nullptr;
    while (std::getline(in, line))
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (number == 1)
        {
            if (line != kHeader)
            {
                badLine = number;
                reason = std::string("header \"") + kHeader + "\" expected";
                return false;
            }
            continue;
        }
        if (line.empty())
        {
            continue;
        }
        if (line.front() == '[')
        {
            const std::string path = canonicalPath(line.size() >= 2 && line.back() == ']'
                                                       ? line.substr(1, line.size() - 2)
                                                       : std::string());
            if (path.empty())
            {
                badLine = number;
                reason = "bad key line";
                return false;
            }
            CKey& key = keys[lower(path)];
            if (key.path.empty())
            {
                key.path = path;
            }
            current = &key;
            continue;
        }
        if (line.front() != '"')
        {
            badLine = number;
            reason = "key or value line expected";
            return false;
        }
        if (current == nullptr)
        {
            badLine = number;
            reason = "value before the first key";
            return false;
        }
        CValue value;
        reason = parseValue(line, value);
        if (!reason.empty() || hasControlCharacters(value.name))
        {
            badLine = number;
            if (reason.empty())
            {
                reason = "control character in a value name";
            }
            return false;
        }
        current->values[lower(value.name)] = std::move(value);
    }
    return true;
}

std::string serialise(const std::map<std::string, CKey>& keys)
{
    static const char* const digits = "0123456789abcdef";
    std::string out = kHeader;
    out += '\n';
    for (const auto& [lowerPath, key] : keys)
    {
        out += '[';
        out += key.path;
        out += "]\n";
        for (const auto& [lowerName, value] : key.values)
        {
            out += '"';
            for (char c : value.name)
            {
                if (c == '\\' || c == '"')
                {
                    out += '\\';
                }
                out += c;
            }
            out += "\"=";
            out += std::to_string(value.type);
            out += ':';
            for (unsigned char b : value.bytes)
            {
                out += digits[b >> 4];
                out += digits[b & 15];
            }
            out += '\n';
        }
    }
    return out;
}

// Brings the memory up to the file: on first use, after a switch of files, or when the file
// changed on disk. Called with the store's lock held.
void refresh(CStore& s)
{
    const std::string fileName = WinRegistry::getFileName();
    const CFileStamp stamp = stampOf(fileName);
    if (s.loaded && fileName == s.fileName && stamp == s.stamp)
    {
        return;
    }
    s.fileName = fileName;
    s.loaded = true;
    s.stamp = stamp;
    s.keys.clear();
    if (!stamp.exists)
    {
        return;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
    {
        report(s, "registry file " + fileName + ": cannot be read; starting empty");
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int badLine = 0;
    std::string reason;
    if (!parse(text, s.keys, badLine, reason))
    {
        s.keys.clear();
        const std::string bad = fileName + ".bad";
        std::error_code error;
        std::filesystem::rename(fileName, bad, error);
        report(s, "registry file " + fileName + " line " + std::to_string(badLine) + ": " + reason +
                      (error ? "; the file is left in place" : "; kept as " + bad) +
                      ", starting empty");
        s.stamp = stampOf(fileName);
    }
}

// Writes the store whole in the store file's place: the file holds the old store or the new one.
bool flush(CStore& s)
{
    const std::filesystem::path target(s.fileName);
    std::error_code error;
    if (target.has_parent_path())
    {
        std::filesystem::create_directories(target.parent_path(), error);
    }
    const std::string text = serialise(s.keys);
    if (!WinFileReplacement::replaceWhole(s.fileName, text.data(), text.size()))
    {
        return false;
    }
    s.stamp = stampOf(s.fileName);
    return true;
}

} // namespace

std::string WinRegistry::getFileName()
{
    if (const char* named = std::getenv("T52_REGISTRY"); named != nullptr && *named != '\0')
    {
        return named;
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0')
    {
        return std::string(config) + "/t52sim/registry";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config/t52sim/registry";
}

void WinRegistry::setReportHandler(ReportHandler handler)
{
    CStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.reporter = handler;
}

std::string WinRegistry::getLastReport()
{
    CStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lastReport;
}

void WinRegistry::reset()
{
    CStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loaded = false;
    s.keys.clear();
    s.lastReport.clear();
}

WinRegistryResult WinRegistryKey::create(const std::string& path)
{
    close();
    const std::string canonical = canonicalPath(path);
    if (canonical.empty())
    {
        return WinRegistryResult::InvalidArgument;
    }
    CStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    refresh(s);
    const std::string id = lower(canonical);
    auto found = s.keys.find(id);
    if (found == s.keys.end())
    {
        s.keys[id].path = canonical;
        if (!flush(s))
        {
            s.keys.erase(id);
            return WinRegistryResult::WriteFailed;
        }
        found = s.keys.find(id);
    }
    m_path = found->second.path;
    return WinRegistryResult::Ok;
}

WinRegistryResult WinRegistryKey::open(const std::string& path)
{
    close();
    const std::string canonical = canonicalPath(path);
    if (canonical.empty())
    {
        return WinRegistryResult::InvalidArgument;
    }
    CStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    refresh(s);
    const auto found = s.keys.find(lower(canonical));
    if (found == s.keys.end())
    {
        // A parent of a stored key exists as well, as in a tree of keys.
        const std::string prefix = lower(canonical) + "\\";
        const auto child = s.keys.lower_bound(prefix);
        if (child == s.keys.end() || child->first.compare(0, prefix.size(), prefix) != 0)
        {
            return WinRegistryResult::NotFound;
        }
        m_path = canonical;
        return WinRegistryResult::Ok;
    }
    m_path = found->second.path;
    return WinRegistryResult::Ok;
}

WinRegistryResult WinRegistryKey::queryValue(const std::string& name, uint32_t& type, void* data,
                                             uint32_t& size) const
{
    if (!isOpen())
    {
        return WinRegistryResult::InvalidArgument;
    }
    CStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    refresh(s);
    const auto key = s.keys.find(lower(m_path));
    if (key == s.keys.end())
    {
        return WinRegistryResult::NotFound;
    }
    const auto value = key->second.values.find(lower(name));
    if (value == key->second.values.end())
    {
        return WinRegistryResult::NotFound;
    }
    const uint32_t needed = static_cast<uint32_t>(value->second.bytes.size());
    type = value->second.type;
    if (data != nullptr && size < needed)
    {
        size = needed;
        return WinRegistryResult::MoreData;
    }
    if (data != nullptr && needed != 0)
    {
        std::memcpy(data, value->second.bytes.data(), needed);
    }
    size = needed;
    return WinRegistryResult::Ok;
}

WinRegistryResult WinRegistryKey::setValue(const std::string& name, uint32_t type, const void* data,
                                           uint32_t size)
{
    if (!isOpen() || hasControlCharacters(name) || (data == nullptr && size != 0))
    {
        return WinRegistryResult::InvalidArgument;
    }
    CStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    refresh(s);
    const std::string id = lower(m_path);
    const bool keyExisted = s.keys.count(id) != 0;
    CKey& key = s.keys[id];
    if (!keyExisted)
    {
        key.path = m_path;
    }
    const std::string valueId = lower(name);
    const auto previous = key.values.find(valueId);
    const bool hadValue = previous != key.values.end();
    CValue old = hadValue ? previous->second : CValue();
    CValue& value = key.values[valueId];
    if (!hadValue)
    {
        value.name = name;
    }
    value.type = type;
    const auto* bytes = static_cast<const unsigned char*>(data);
    value.bytes.assign(bytes, bytes + size);
    if (!flush(s))
    {
        if (hadValue)
        {
            key.values[valueId] = std::move(old);
        }
        else
        {
            key.values.erase(valueId);
        }
        if (!keyExisted)
        {
            s.keys.erase(id);
        }
        return WinRegistryResult::WriteFailed;
    }
    return WinRegistryResult::Ok;
}
