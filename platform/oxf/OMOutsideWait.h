// A framework thread about to block on the world outside the framework (a socket's peer) counts
// as idle while an OMOutsideWait lives: OXF::waitAllIdle does not wait for a peer that may never
// send, so a machine on the virtual clock can be stepped meanwhile. Elsewhere it does nothing.
#pragma once

class OMOutsideWait
{
public:
    OMOutsideWait();
    ~OMOutsideWait();
    OMOutsideWait(const OMOutsideWait&) = delete;
    OMOutsideWait& operator=(const OMOutsideWait&) = delete;

private:
    bool m_counted;
};
