// A stitch iterator over a list of coordinates that its user fills itself, for example to hand
// generated stitches to a combined design. It owns its elements. It cannot hand out byte
// displacements: nextWithInfo is a broken invariant. One thread.
#pragma once

#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStitchIterator.h"

#include <memory>
#include <vector>

namespace UEPI
{

class CSimpleStitchIterator : public IStitchIterator
{
public:
    class CStitchCoord : public IStitchCoord
    {
    public:
        CStitchCoord(int function, float x, float y) : m_function(function), m_x(x), m_y(y) {}
        // Anything but a jump stitches.
        bool isStitch() override { return m_function != eFunction_Jump; }
        EStitchFunction getFunction() override { return static_cast<EStitchFunction>(m_function); }
        void getPosition(float& x, float& y) override
        {
            x = m_x;
            y = m_y;
        }
        bool isThreadCut() override { return m_function == eFunction_ThreadCut; }

    private:
        int m_function;
        float m_x;
        float m_y;
    };

    // Appends an element and puts the position back to the first.
    void add(float x, float y, int function);

    void destroy() override { delete this; }
    int getCount() override { return static_cast<int>(m_elements.size()); }
    IStitchCoord* current() override;
    IStitchCoord* next() override;
    bool nextWithInfo(char& dx, char& dy, int& function) override;

private:
    std::size_t m_position = 0;
    std::vector<std::unique_ptr<CStitchCoord>> m_elements;
};

} // namespace UEPI
