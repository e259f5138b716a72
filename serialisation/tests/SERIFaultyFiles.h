// The host's file access with two faults a test can switch on: a folder whose files cannot be
// written (as a read-only folder is for an ordinary user, also when the tests run privileged),
// and sources that deliver only their first bytes although they measure their full length (a
// file cut short while it is copied, a medium pulled out).
#pragma once

#include "persistence/FSAWin32/CFileAccessFactory.h"

#include <algorithm>
#include <memory>
#include <string>

namespace SERIFilesTest
{

class CFaultyFiles : public FSAWin32::CFileAccessFactory
{
public:
    // Writers on names that begin with this (in any letter case) do not open; empty: none.
    std::string unwritablePrefix;
    // Readers on names that contain this deliver at most cutAfter bytes; empty: none.
    std::string cutSource;
    int cutAfter = 0;

    FSAI::IReader* createReader(bool withFolder, const std::string& path) override
    {
        FSAI::IReader* reader = FSAWin32::CFileAccessFactory::createReader(withFolder, path);
        if (cutSource.empty() || lower(path).find(lower(cutSource)) == std::string::npos)
            return reader;
        return new CCutReader(reader, cutAfter);
    }

    FSAI::IWriter* createWriter(bool withFolder, const std::string& path, bool truncate) override
    {
        if (unwritable(path))
            return FSAWin32::CFileAccessFactory::createWriter(withFolder, "no such folder\\" + path,
                                                              truncate);
        return FSAWin32::CFileAccessFactory::createWriter(withFolder, path, truncate);
    }
    FSAI::IWriter* createReplacement(const std::string& path, const std::string& backup) override
    {
        if (unwritable(path))
            return FSAWin32::CFileAccessFactory::createReplacement("no such folder\\" + path,
                                                                   backup);
        return FSAWin32::CFileAccessFactory::createReplacement(path, backup);
    }

private:
    class CCutReader : public FSAI::IReader
    {
    public:
        CCutReader(FSAI::IReader* inner, int limit) : m_inner(inner), m_limit(limit) {}
        int tell() override { return m_inner->tell(); }
        bool isOk() override { return m_ok && m_inner->isOk(); }
        int read(void* buffer, int length) override
        {
            const int allowed = std::max(0, std::min(length, m_limit - m_inner->tell()));
            const int got = allowed > 0 ? m_inner->read(buffer, allowed) : 0;
            if (got < length)
                m_ok = false;
            return got;
        }
        void seek(int offset, int whence) override { m_inner->seek(offset, whence); }

    private:
        std::unique_ptr<FSAI::IReader> m_inner;
        int m_limit;
        bool m_ok = true;
    };

    bool unwritable(const std::string& path) const
    {
        return !unwritablePrefix.empty() && lower(path).rfind(lower(unwritablePrefix), 0) == 0;
    }

    static std::string lower(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    }
};

} // namespace SERIFilesTest
