// Helpers of the drive's tests: an output that keeps what is written, and configuration text
// and files read into objects.
#pragma once

#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "serialisation/SERI/CTextFileInput.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace UMSTest
{

// A digital or analog output that keeps every value written.
class COutput : public IOPI::IDigitalOutput, public IOPI::IAnalogOutput
{
public:
    // With the defaults this stands for a digital output with range 0 to 1; an analog one passes
    // its own maximum. The initial value shows in value() but not in writes(), which starts empty.
    explicit COutput(uint32_t rangeMax = 1, uint32_t initial = 0)
        : m_rangeMax(rangeMax), m_value(initial)
    {
    }
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMax() override { return m_rangeMax; }
    uint32_t getRangeMin() override { return 0; }
    // The value is kept as it comes, without a check against the range. The lock lets the code
    // under test write from its own thread while the test reads.
    bool write(uint32_t value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
        m_writes.push_back(value);
        return true;
    }
    uint32_t value()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }
    // Returns a copy, so the caller can walk through it while further writes arrive.
    std::vector<uint32_t> writes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writes;
    }
    // Forgets the history only; value() still gives the last value written.
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writes.clear();
    }

private:
    uint32_t m_rangeMax;
    std::mutex m_mutex;
    uint32_t m_value;
    std::vector<uint32_t> m_writes;
};

// Reads a configuration file into an object.
inline bool readFile(SERI::IComplexType& object, const std::string& file)
{
    // A factory that is already set is left alone; otherwise the new one stays set for later reads
    // too.
    if (FSAI::IAbstractFactory::getInstance() == nullptr)
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    SERI::CTextFileInput input(file, "", 2, false);
    // Checked before and after reading: a file that cannot be opened is never parsed, and an error
    // while parsing also gives false.
    bool ok = input.isOk();
    if (ok)
    {
        input.readComplexType(object);
        ok = input.isOk();
    }
    return ok;
}

// A configuration text in a temporary file, read into an object.
inline bool readXml(SERI::IComplexType& object, const std::string& xml)
{
    // The process id keeps test programs running side by side apart. Within one process the name
    // repeats, so calls must follow one another.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("umsdrive_" + std::to_string(::getpid()) + ".xml"))
                                 .string();
    {
        // The block closes the stream, so the whole text is in the file before readFile opens it.
        std::ofstream out(file, std::ios::binary);
        out << xml;
    }
    const bool ok = readFile(object, file);
    std::filesystem::remove(file);
    return ok;
}

// Without the environment variable the path is relative to the current directory.
inline std::string sourceFile(const std::string& relative)
{
    const char* source = std::getenv("T52_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/" + relative;
}

} // namespace UMSTest
