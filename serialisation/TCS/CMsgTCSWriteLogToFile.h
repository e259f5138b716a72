// Asks the log-to-file output to write the pending lines of one file name (or, with an empty
// name, of every name) into the file named by the prefix followed by that name.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace TCS
{

class CMsgTCSWriteLogToFile : public MSGI::TMessage<CMsgTCSWriteLogToFile>
{
    MSGI_MESSAGE(CMsgTCSWriteLogToFile, 8)

public:
    CMsgTCSWriteLogToFile() = default;
    CMsgTCSWriteLogToFile(const std::string& filePrefix, const std::string& fileName)
        : m_filePrefix(filePrefix), m_fileName(fileName)
    {
    }

    const std::string& getFilePrefix() const { return m_filePrefix; }
    const std::string& getFileName() const { return m_fileName; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "FilePrefix", m_filePrefix);
        SERI::declare(context, "FileName", m_fileName);
    }

private:
    std::string m_filePrefix;
    std::string m_fileName;
};

} // namespace TCS
