// The foot's identity texts: a query letter answered by the letter and a text of fixed length.
// A text with any character that is neither a decimal digit nor an ASCII letter is stored as
// "Invalid"; either way it goes into the versions record and the command reports commandDone.
//
//     CGetChassisNumber    'C'  8 characters   100 ms
//     CGetProductionDate   'D'  8 characters   100 ms
//     CGetSerialNumber     'N'  10 characters  2000 ms
//     CGetVersion          the class-wide version type 'H', 'E' or 'B'; 4 characters, 100 ms;
//                          any of 'H', 'E', 'B' is accepted and names the version stored
//
// Used on the stitch-regulator subsystem's thread.
#pragma once

#include "stitch_regulator/ASL/CZltCommand.h"

#include <string>

namespace ASL
{

class CZltVersions;

class CGetIdentityText : public CZltCommand
{
public:
    static constexpr const char* INVALID = "Invalid";

    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override { checkReply(); }
    void checkReply() override;

    void setVersions(CZltVersions* versions) { m_versions = versions; }

    // The text itself when it holds only digits and ASCII letters; "Invalid" otherwise.
    static std::string checked(const char* text, int length);

protected:
    CGetIdentityText(CZLTReader& reader, CZLTWriter& writer, const char* name, int textLength,
                     int timeoutMs)
        : CZltCommand(reader, writer), m_name(name), m_textLength(textLength),
          m_timeoutMs(timeoutMs)
    {
    }
    virtual const char* request() const = 0;
    // Whether the reply's first byte is one this command accepts.
    virtual bool accepts(char first) const { return first == *request(); }
    virtual const char* expected() const = 0;
    // Stores the text as the reply's first byte names it.
    virtual void store(CZltVersions& versions, char first, const std::string& text) = 0;

private:
    const char* m_name;
    int m_textLength;
    int m_timeoutMs;
    char m_reply[12] = {};
    CZltVersions* m_versions = nullptr;
};

class CGetChassisNumber : public CGetIdentityText
{
public:
    CGetChassisNumber(CZLTReader& reader, CZLTWriter& writer)
        : CGetIdentityText(reader, writer, "CGetChassisNumber", 8, 100)
    {
    }

protected:
    const char* request() const override { return "C"; }
    const char* expected() const override { return "'C' and 8 characters"; }
    void store(CZltVersions& versions, char first, const std::string& text) override;
};

class CGetProductionDate : public CGetIdentityText
{
public:
    CGetProductionDate(CZLTReader& reader, CZLTWriter& writer)
        : CGetIdentityText(reader, writer, "CGetProductionDate", 8, 100)
    {
    }

protected:
    const char* request() const override { return "D"; }
    const char* expected() const override { return "'D' and 8 characters"; }
    void store(CZltVersions& versions, char first, const std::string& text) override;
};

class CGetSerialNumber : public CGetIdentityText
{
public:
    CGetSerialNumber(CZLTReader& reader, CZLTWriter& writer)
        : CGetIdentityText(reader, writer, "CGetSerialNumber", 10, 2000)
    {
    }

protected:
    const char* request() const override { return "N"; }
    const char* expected() const override { return "'N' and 10 characters"; }
    void store(CZltVersions& versions, char first, const std::string& text) override;
};

class CGetVersion : public CGetIdentityText
{
public:
    CGetVersion(CZLTReader& reader, CZLTWriter& writer)
        : CGetIdentityText(reader, writer, "CGetVersion", 4, 100)
    {
    }
    // 'H' hardware, 'E' application, 'B' bootloader.
    static void setVersionType(char type);
    static char getVersionType() { return s_type; }

protected:
    const char* request() const override { return &s_type; }
    bool accepts(char first) const override { return first == 'H' || first == 'E' || first == 'B'; }
    const char* expected() const override { return "'H', 'E' or 'B' and 4 characters"; }
    void store(CZltVersions& versions, char first, const std::string& text) override;

private:
    static char s_type;
};

} // namespace ASL
