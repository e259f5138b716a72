/*
 * Maps points between hoop and screen by moving them relative to one centre, scaling by a fraction
 * and adding the other centre. fitRect derives the fractions and centres from two rectangles,
 * while the setters change them singly. apply and applyInverse only read them, and share one
 * scaling helper with numerator and denominator swapped.
 */
#include "ui_embroidery/UICEby/CHoopViewTransform.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <cstdint>

namespace UICEby
{

namespace
{

// (value * numerator) / denominator, truncating toward zero, without overflow on the way.
int scale(int value, int numerator, int denominator)
{
    return static_cast<int>(static_cast<int64_t>(value) * numerator / denominator);
}

// An inclusive extent; a reversed side counts 1.
int extent(int low, int high)
{
    return high >= low ? high - low + 1 : 1;
}

} // namespace

void CHoopViewTransform::setNumeratorX(int value)
{
    TCSI_ASSERT(value != 0);
    m_numeratorX = value;
}

void CHoopViewTransform::setNumeratorY(int value)
{
    TCSI_ASSERT(value != 0);
    m_numeratorY = value;
}

void CHoopViewTransform::setDenominatorX(int value)
{
    TCSI_ASSERT(value != 0);
    m_denominatorX = value;
}

void CHoopViewTransform::setDenominatorY(int value)
{
    TCSI_ASSERT(value != 0);
    m_denominatorY = value;
}

void CHoopViewTransform::apply(int& x, int& y) const
{
    // With 130/1301 and centres 500 and 109, x = 0 gives -65000 / 1301 = -49, then 60.
    x = scale(x - m_hoopCentreX, m_numeratorX, m_denominatorX) + m_screenCentreX;
    // The operands are reversed against x because y changes direction.
    y = scale(m_hoopCentreY - y, m_numeratorY, m_denominatorY) + m_screenCentreY;
}

void CHoopViewTransform::applyInverse(int& x, int& y) const
{
    // The pixel 60 from apply's example gives -49 * 1301 / 130 = -490, then 10, not the original
    // 0.
    x = scale(x - m_screenCentreX, m_denominatorX, m_numeratorX) + m_hoopCentreX;
    y = scale(m_screenCentreY - y, m_denominatorY, m_numeratorY) + m_hoopCentreY;
}

void CHoopViewTransform::fitRect(int hoopLeft, int hoopTop, int hoopRight, int hoopBottom,
                                 int screenLeft, int screenTop, int screenRight, int screenBottom,
                                 bool keepAspect)
{
    const int hoopWidth = extent(hoopLeft, hoopRight);
    // Bottom comes first, being the lower value in hoop coordinates. extent gives at least 1,
    // which keeps the fractions written below nonzero without the setters' asserts.
    const int hoopHeight = extent(hoopBottom, hoopTop);
    const int screenWidth = extent(screenLeft, screenRight);
    const int screenHeight = extent(screenTop, screenBottom);
    if (keepAspect)
    {
        // Compares hoop units per pixel: 1301 / 130 is about 10 and 1001 / 200 about 5, so height
        // rules and both axes take 130/1301.
        const bool heightRules =
            static_cast<float>(hoopHeight) / static_cast<float>(screenHeight) >=
            static_cast<float>(hoopWidth) / static_cast<float>(screenWidth);
        const int numerator = heightRules ? screenHeight : screenWidth;
        const int denominator = heightRules ? hoopHeight : hoopWidth;
        m_numeratorX = m_numeratorY = numerator;
        m_denominatorX = m_denominatorY = denominator;
    }
    else
    {
        m_numeratorX = screenWidth;
        m_numeratorY = screenHeight;
        m_denominatorX = hoopWidth;
        m_denominatorY = hoopHeight;
    }
    m_screenCentreX = (screenLeft + screenRight) / 2;
    m_screenCentreY = (screenTop + screenBottom) / 2;
    m_hoopCentreX = (hoopLeft + hoopRight) / 2;
    m_hoopCentreY = (hoopTop + hoopBottom) / 2;
}

} // namespace UICEby
