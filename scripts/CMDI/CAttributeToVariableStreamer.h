// Copies one alias-bound attribute (of a received message, say) into the session variable its
// alias names, as a double: bool as 1.0 or 0.0, integers exactly. Strings, byte arrays and
// nested objects leave the ok flag false with an error text. Used one attribute at a time, on
// the session's thread.
#pragma once

#include "serialisation/SERI/IOutputStreamer.h"

#include <string>

namespace CMDI
{

class ICmd;

class CAttributeToVariableStreamer : public SERI::IOutputStreamer
{
public:
    explicit CAttributeToVariableStreamer(ICmd* command) : m_command(command) {}

    void writeSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
    bool isOk() override { return m_ok; }
    const std::string& getErrorText() const { return m_errorText; }

    SERI::ISerContext& getContext() override;
    void releaseContext() override {}
    int getCurrentPos() override { return 0; }
    void setCurrentPos(int) override {}
    void flush() override {}
    void writeChars(const char*, int) override {}

    void write(unsigned char value) override { store(value); }
    void write(const BTI::CByteArray&) override { m_errorText = "CByteArray not supported"; }
    void write(bool value) override { store(value ? 1.0 : 0.0); }
    void write(char value) override { store(value); }
    void write(const std::string&) override { m_errorText = "String not supported"; }
    void write(double value) override { store(value); }
    void write(float value) override { store(value); }
    void write(int32_t value) override { store(value); }
    void write(uint32_t value) override { store(value); }
    void write(int16_t value) override { store(value); }
    void write(uint16_t value) override { store(value); }
    using SERI::IOutputStreamer::write;
    void writeComplexAttribute(SERI::CComplexAttribute&) override
    {
        m_errorText = "CComplexAttribute not supported";
    }
    void writeCollection(SERI::ICollectionAttribute&) override
    {
        m_errorText = "ICollectionAttribute not supported";
    }
    void writeComplexType(SERI::IComplexType&) override
    {
        m_errorText = "IComplexType not supported";
    }

private:
    void store(double value);

    std::string m_errorText;
    bool m_ok = false;
    std::string m_variableName;
    ICmd* m_command;
};

} // namespace CMDI
