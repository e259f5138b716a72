// A process-wide table of two handlers without arguments, made on first use. A handler is
// entered once: a later registration at a taken index keeps the first. Entries are made at
// static initialisation (one thread); invoke may then run on any thread.
#pragma once

namespace IOPI
{

class CIOHandlerTable
{
public:
    using Handler = void (*)();
    static constexpr int SIZE = 2;

    static CIOHandlerTable& getInstance();

    // An index outside 0 .. 1 is a broken invariant (for both).
    void registerHandler(int index, Handler handler);
    void invoke(int index) const;

private:
    CIOHandlerTable() = default;
    Handler m_handlers[SIZE] = {};
};

} // namespace IOPI
