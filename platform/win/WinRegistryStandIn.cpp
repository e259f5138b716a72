// Reading and rewriting the store file line by line for single 32-bit values.
#include "platform/win/WinRegistryStandIn.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace WinRegistryStandIn
{

namespace
{

const char* const kHeader = "T52SIM REGISTRY 1";
std::mutex g_mutex;

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void say(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// The lines of the store; false when the file exists but is no store.
bool readLines(const std::string& file, std::vector<std::string>& lines)
{
    lines.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        lines.push_back(kHeader);
        return true;
    }
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    if (lines.empty())
        lines.push_back(kHeader);
    return lines.front() == kHeader;
}

// The quoted name of a value line, unescaped; empty when the line is no value line.
std::string valueName(const std::string& line, size_t& end)
{
    if (line.empty() || line[0] != '"')
        return {};
    std::string name;
    for (size_t i = 1; i < line.size(); ++i)
    {
        char c = line[i];
        if (c == '"')
        {
            end = i + 1;
            return name;
        }
        if (c == '\\' && i + 1 < line.size())
            c = line[++i];
        name.push_back(c);
    }
    return {};
}

// Index of the key's section line, or lines.size().
size_t findKey(const std::vector<std::string>& lines, const std::string& key)
{
    const std::string wanted = "[" + lower(key) + "]";
    for (size_t i = 0; i < lines.size(); ++i)
        if (lower(lines[i]) == wanted)
            return i;
    return lines.size();
}

// Index of the value's line within the key's section, or the line where it would go.
size_t findValue(const std::vector<std::string>& lines, size_t keyLine, const std::string& name,
                 bool& found)
{
    found = false;
    size_t i = keyLine + 1;
    for (; i < lines.size() && (lines[i].empty() || lines[i][0] != '['); ++i)
    {
        size_t end = 0;
        if (lower(valueName(lines[i], end)) == lower(name) && end > 0)
        {
            found = true;
            return i;
        }
    }
    return i;
}

} // namespace

std::string getFileName()
{
    if (const char* named = std::getenv("T52_REGISTRY"); named && *named)
        return named;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/t52sim/registry";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/t52sim/registry";
}

Result queryDword(const std::string& key, const std::string& name, uint32_t& value,
                  std::string* error)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string file = getFileName();
    std::vector<std::string> lines;
    if (!readLines(file, lines))
    {
        say(error, "registry file " + file + ": not a registry store");
        return Result::Corrupt;
    }
    const size_t keyLine = findKey(lines, key);
    if (keyLine == lines.size())
        return Result::NotFound;
    bool found = false;
    const size_t at = findValue(lines, keyLine, name, found);
    if (!found)
        return Result::NotFound;
    size_t end = 0;
    valueName(lines[at], end);
    const std::string rest = lines[at].substr(end);
    unsigned type = 0;
    char bytes[16] = {0};
    if (std::sscanf(rest.c_str(), "=%u:%15s", &type, bytes) != 2 || type != 4 ||
        std::string(bytes).size() != 8)
    {
        say(error, "registry value " + key + "\\" + name + " in " + file + ": \"" + rest +
                       "\" is not a 4-byte REG_DWORD");
        return Result::WrongType;
    }
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b)
    {
        unsigned byte = 0;
        if (std::sscanf(bytes + 2 * b, "%2x", &byte) != 1)
        {
            say(error, "registry value " + key + "\\" + name + ": bad hex bytes");
            return Result::WrongType;
        }
        v = (v << 8) | byte;
    }
    value = v;
    return Result::Ok;
}

Result setDword(const std::string& key, const std::string& name, uint32_t value, std::string* error)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string file = getFileName();
    std::vector<std::string> lines;
    if (!readLines(file, lines))
    {
        say(error, "registry file " + file + ": not a registry store; not changed");
        return Result::Corrupt;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF, (value >> 24) & 0xFF);
    const std::string line = "\"" + name + "\"=4:" + hex;
    size_t keyLine = findKey(lines, key);
    if (keyLine == lines.size())
        lines.push_back("[" + key + "]");
    bool found = false;
    const size_t at = findValue(lines, keyLine, name, found);
    if (found)
    {
        // The name keeps the spelling it was first written with.
        size_t end = 0;
        valueName(lines[at], end);
        lines[at] = lines[at].substr(0, end) + "=4:" + hex;
    }
    else
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);

    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    const std::string temp = file + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines)
            out << l << '\n';
        out.flush();
        if (!out)
        {
            std::remove(temp.c_str());
            say(error, "registry file " + temp + ": cannot be written");
            return Result::WriteFailed;
        }
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0)
    {
        std::remove(temp.c_str());
        say(error, "registry file " + file + ": cannot be replaced");
        return Result::WriteFailed;
    }
    return Result::Ok;
}

} // namespace WinRegistryStandIn
