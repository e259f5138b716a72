// Copies the current value of a session variable into one alias-bound attribute of a command,
// converted to the attribute's type: bool is "not 0.0", float is rounded, integers are
// truncated toward zero and keep the low bits of their width. Strings, byte arrays and nested
// objects cannot take a variable: the streamer then leaves its ok flag false with an error
// text. Used one attribute at a time, on the session's thread.
#pragma once

#include "serialisation/SERI/IInputStreamer.h"

#include <string>

namespace CMDI
{

class ICmd;

class CVariableToAttributeStreamer : public SERI::IInputStreamer
{
public:
    explicit CVariableToAttributeStreamer(ICmd* command) : m_command(command) {}

    void readSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
    bool isOk() override { return m_ok; }
    const std::string& getErrorText() const { return m_errorText; }

    SERI::ISerContext& getContext() override;
    void releaseContext() override {}
    int getCurrentPos() override { return 0; }
    void setCurrentPos(int) override {}
    int readChars(void*, int) override { return 0; }

    void read(unsigned char& value) override;
    void read(BTI::CByteArray& value) override;
    void read(float& value) override;
    void read(uint16_t& value) override;
    void read(uint32_t& value) override;
    void read(std::string& value) override;
    void read(int16_t& value) override;
    void read(int32_t& value) override;
    void read(double& value) override;
    void read(char& value) override;
    void read(bool& value) override;
    void readComplexAttribute(SERI::CComplexAttribute& attribute) override;
    void readCollection(SERI::ICollectionAttribute& attribute) override;
    void readComplexType(SERI::IComplexType& object) override;

private:
    template <typename T> void convert(T& value);

    std::string m_errorText;
    bool m_ok = false;
    double m_currentValue = 0.0;
    ICmd* m_command;
};

} // namespace CMDI
