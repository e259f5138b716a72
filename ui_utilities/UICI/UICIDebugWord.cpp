#include "ui_utilities/UICI/UICIDebugWord.h"

#include "platform/win/WinRegistry.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "ui_utilities/UICI/UICITraceZone.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace UICI
{

namespace
{

struct SDebugWordSetting
{
    std::mutex mutex;
    bool read = false;
    std::string word;
};

SDebugWordSetting& debugWordSetting()
{
    static SDebugWordSetting setting;
    return setting;
}

void warnDebugWordSetting(const std::string& text)
{
    if (!getTraceZone().isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    getTraceZone().getWriter(writer, TCSI::eWarning, TCSI::eDefault);
    writer->write(text);
}

// The value of the setting, or the default when it is missing or unusable.
std::string readDebugWordSetting()
{
    WinRegistryKey key;
    if (key.open(DEBUG_WORD_KEY) != WinRegistryResult::Ok)
        return DEFAULT_DEBUG_WORD;
    uint32_t type = REG_NONE;
    uint32_t size = 0;
    WinRegistryResult result = key.queryValue(DEBUG_WORD_VALUE, type, nullptr, size);
    if (result == WinRegistryResult::NotFound)
        return DEFAULT_DEBUG_WORD;
    std::vector<char> bytes(size);
    if (result == WinRegistryResult::Ok && type == REG_SZ && size > 0)
        result = key.queryValue(DEBUG_WORD_VALUE, type, bytes.data(), size);
    const std::string where = std::string("debug word: value \"") + DEBUG_WORD_VALUE +
                              "\" of key " + DEBUG_WORD_KEY + " in " + WinRegistry::getFileName();
    if (result != WinRegistryResult::Ok)
    {
        warnDebugWordSetting(where + " cannot be read; the word stays " + DEFAULT_DEBUG_WORD);
        return DEFAULT_DEBUG_WORD;
    }
    if (type != REG_SZ)
    {
        warnDebugWordSetting(where + " is of type " + std::to_string(type) + ", text (" +
                             std::to_string(REG_SZ) + ") expected; the word stays " +
                             DEFAULT_DEBUG_WORD);
        return DEFAULT_DEBUG_WORD;
    }
    // Text values may carry their terminating zero.
    std::string word(bytes.data(), bytes.size());
    while (!word.empty() && word.back() == '\0')
        word.pop_back();
    return word;
}

} // namespace

std::string getDebugWord()
{
    SDebugWordSetting& setting = debugWordSetting();
    std::lock_guard<std::mutex> lock(setting.mutex);
    if (!setting.read)
    {
        setting.word = readDebugWordSetting();
        setting.read = true;
    }
    return setting.word;
}

bool isDebugWord(std::string_view text)
{
    const std::string word = getDebugWord();
    return !word.empty() && text == word;
}

void reloadDebugWord()
{
    SDebugWordSetting& setting = debugWordSetting();
    std::lock_guard<std::mutex> lock(setting.mutex);
    setting.word = readDebugWordSetting();
    setting.read = true;
}

} // namespace UICI
