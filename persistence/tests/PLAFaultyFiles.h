// A file access factory for fault tests: the host's files, with writers whose n-th operation
// (counting every write block, flush, sync and close of every writer the factory made) fails
// as on a full disk or, in kill mode, ends the process there as a power cut would. In kill mode
// writes go to the host in blocks of 4 KiB, each handed on at once, so a kill between two
// blocks leaves exactly the blocks before it in the file; moves and deletes count as points
// too. Syncs only flush in kill mode: a killed process loses nothing the host already holds.
#pragma once

#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/FSAWin32/CFileWriter.h"
#include "platform/win/WinFiles.h"

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>

namespace plafaults
{

class CFaultyFiles : public FSAWin32::CFileAccessFactory
{
public:
    enum EMode
    {
        eFail,
        eKill
    };

    CFaultyFiles(EMode mode, int at) : m_mode(mode), m_at(at) {}

    // Points passed so far.
    int getCount() const { return m_count; }

    // True when this point is the one that fails (in kill mode it does not return).
    bool point()
    {
        if (++m_count != m_at)
            return false;
        if (m_mode == eKill)
            ::raise(SIGKILL);
        return true;
    }

    FSAI::IWriter* createWriter(bool, const std::string& path, bool truncate) override
    {
        return new CWriter(*this, path, truncate);
    }
    bool moveFile(const std::string& from, const std::string& to) override
    {
        if (m_mode == eKill)
            point();
        return WinFiles::moveFile(from, to);
    }
    bool deleteFile(const std::string& path) override
    {
        if (m_mode == eKill)
            point();
        return WinFiles::deleteFile(path);
    }

private:
    class CWriter : public FSAI::IWriter
    {
    public:
        CWriter(CFaultyFiles& owner, const std::string& path, bool truncate)
            : m_owner(owner), m_file(path, truncate), m_ok(m_file.isOk())
        {
        }
        int tell() override { return m_file.tell(); }
        bool isOk() override { return m_ok && m_file.isOk(); }
        void seek(int offset, int whence) override { m_file.seek(offset, whence); }
        int write(const void* data, int length) override
        {
            const char* bytes = static_cast<const char*>(data);
            int done = 0;
            while (done < length)
            {
                if (m_owner.point())
                {
                    m_ok = false;
                    return done;
                }
                const int block = std::min(4096, length - done);
                done += m_file.write(bytes + done, block);
                if (m_owner.m_mode == eKill)
                    m_file.flush();
            }
            return done;
        }
        bool flush() override
        {
            if (m_owner.point())
                m_ok = false;
            return m_file.flush() && m_ok;
        }
        bool sync() override
        {
            if (m_owner.point())
                m_ok = false;
            return (m_owner.m_mode == eKill ? m_file.flush() : m_file.sync()) && m_ok;
        }
        bool close() override
        {
            if (!m_closed && m_owner.point())
                m_ok = false;
            m_closed = true;
            return m_file.close() && m_ok;
        }

    private:
        CFaultyFiles& m_owner;
        FSAWin32::CFileWriter m_file;
        bool m_ok;
        bool m_closed = false;
    };

    EMode m_mode;
    int m_at;
    int m_count = 0;
};

} // namespace plafaults
