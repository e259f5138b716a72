#include "ui_utilities/UICUtil/CUITraceLog.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CVariant.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IWriter.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/ITraceController.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICUtil/UICUtilTraceZone.h"

#include <cstdio>
#include <memory>

namespace UICUtil
{

UIF::IUIFTextProvider* CUITraceLog::CTraceEntry::getTextProvider()
{
    if (!m_text)
        m_text = new UIF::CUIFSimpleTextProvider(m_entry.getDisplayText().c_str(), true);
    return m_text.get();
}

bool CUITraceLog::CTraceEntry::isSelected()
{
    return m_entry.getLevel() == 1 || m_entry.getLevel() == 2;
}

bool CUITraceLog::CTraceEntry::isHighlighted()
{
    return m_entry.getLevel() == 3;
}

CUITraceLog::CActionDoSnapshot::CActionDoSnapshot(CUITraceLog* log) : m_log(log)
{
    TCSI_ASSERT_TEXT(log != nullptr, "snapshot action without a trace log");
}

void CUITraceLog::CActionDoSnapshot::doExecute(int)
{
    m_log->doSnapshot();
}

CUITraceLog::CActionWriteSnapshotToUSBStick::CActionWriteSnapshotToUSBStick(CUITraceLog* log)
    : m_log(log)
{
    TCSI_ASSERT_TEXT(log != nullptr, "write action without a trace log");
}

void CUITraceLog::CActionWriteSnapshotToUSBStick::doExecute(int)
{
    (void)m_log->writeSnapshotToFile();
}

CUITraceLog::~CUITraceLog()
{
    m_doSnapshot = nullptr;
    m_write = nullptr;
}

bool CUITraceLog::createThings()
{
    m_doSnapshot = new CActionDoSnapshot(this);
    m_write = new CActionWriteSnapshotToUSBStick(this);
    if (!m_created)
    {
        m_created = true;
        UIF::CUIFValueModel::addRef();
    }
    return true;
}

void CUITraceLog::terminate()
{
    m_doSnapshot = nullptr;
    m_write = nullptr;
    if (m_created)
    {
        m_created = false;
        UIF::CUIFValueModel::release();
    }
}

void CUITraceLog::doSnapshot()
{
    m_entries.clear();
    if (TCSI::ITraceController* controller = TCSI::ITraceController::getInstance())
    {
        // The controller hands its entries over; they are copied and freed here.
        std::vector<TCS::CLogEntry*> snapshot;
        controller->logSnapshot(snapshot);
        m_entries.reserve(snapshot.size());
        for (TCS::CLogEntry* entry : snapshot)
        {
            if (entry != nullptr)
                m_entries.push_back(*entry);
            delete entry;
        }
    }
    notifyObservers();
}

const char* CUITraceLog::levelPrefix(int level)
{
    switch (level)
    {
    case 1:
        return "!!Fatal:  ";
    case 2:
        return "!!Error:  ";
    case 3:
        return "!Warning: ";
    default:
        return "Info:     ";
    }
}

std::string CUITraceLog::valueText(const PARI::CVariant& value)
{
    char buffer[80] = {};
    if (value.isBool())
        return value.getBool() ? "true" : "false";
    if (value.isLong())
    {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value.getLong()));
        return buffer;
    }
    if (value.isFloat())
    {
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value.getFloat()));
        return buffer;
    }
    std::string text;
    if (value.isString())
        text = value.getString();
    else
        value.toText(text);
    if (text.size() > VALUE_TEXT_LIMIT)
        text.resize(VALUE_TEXT_LIMIT);
    return text;
}

std::vector<std::string> CUITraceLog::collectParameterLines()
{
    std::vector<std::string> lines{PARAMS_BEGIN};
    for (int16_t position = 0; position < PARI::CParameterKeyTable::getCount(); ++position)
    {
        const char* name = PARI::CParameterKeyTable::getNameByIndex(position);
        if (name == nullptr)
            continue;
        const int16_t id = PARI::CParameterKeyTable::getIdByName(name);
        if (id == -1)
            continue;
        const PARI::CParameterPtr parameter =
            PARI::CMsgPARParameterChanged::browseLastParameter(id);
        if (parameter.isNull() || parameter->isUndefined(PARI::TEMP, true))
            continue;
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        if (value == nullptr)
            continue;
        lines.push_back(std::string(name) + ": " + valueText(*value));
    }
    lines.emplace_back(PARAMS_END);
    return lines;
}

bool CUITraceLog::reportWriteFailure(const char* what)
{
    traceError(std::string(WRITE_FAILED_TEXT) + ": " + LOG_FILE + ": " + what);
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::getInstance())
        manager->throwException(new EXMI::CTAV_DataError(WRITE_FAILED_TEXT, EXMI::eSeverityError));
    return false;
}

bool CUITraceLog::writeSnapshotToFile()
{
    if (m_entries.empty())
        doSnapshot();
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return false;

    std::string text;
    for (const std::string& line : collectParameterLines())
        text += line + "\r\n";
    for (const TCS::CLogEntry& entry : m_entries)
        text += levelPrefix(entry.getLevel()) + entry.getDisplayText() + "\r\n";

    // Written beside the old file; deleting the writer without a successful close keeps the
    // old one as it was.
    std::unique_ptr<FSAI::IWriter> writer(files->createReplacement(LOG_FILE, ""));
    if (!writer || !writer->isOk())
        return reportWriteFailure("the file could not be created");
    const int size = static_cast<int>(text.size());
    if (writer->write(text.data(), size) != size || !writer->isOk())
        return reportWriteFailure("a write failed");
    if (!writer->close())
        return reportWriteFailure("the file could not be completed");
    return true;
}

float CUITraceLog::getMaximum()
{
    return static_cast<float>(m_entries.size());
}

float CUITraceLog::getMinimum()
{
    return 0.0f;
}

float CUITraceLog::getValue()
{
    return getMaximum();
}

UIF::CUIFPresentationModel* CUITraceLog::getItem(float value)
{
    const auto index = static_cast<long long>(value);
    if (index < 0 || index >= static_cast<long long>(m_entries.size()))
        return nullptr;
    return new CTraceEntry(m_entries[static_cast<std::size_t>(index)]);
}

} // namespace UICUtil
