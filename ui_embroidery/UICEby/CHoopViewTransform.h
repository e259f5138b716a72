// The mapping between hoop coordinates (1/10 mm, y upwards) and screen pixels (y downwards) of
// a hoop view: a scale per axis as a fraction (numerator pixels per denominator hoop units) and a
// pair of centres, the hoop point that lands on the screen point. The hoop model draws the hoop
// through it, the combined design its designs, endless embroidery its preview; the hoop view
// drawer makes one per widget and maps touches back with applyInverse.
//
// Integer arithmetic throughout, multiplication before division, division truncating toward
// zero (the products are taken in 64 bits, so no coordinate of a 16-bit hoop overflows at any
// scale). A round trip apply, applyInverse lands within ceil(denominator / numerator) units per
// axis of where it started: one unit when the view enlarges, one pixel's worth of hoop units
// when it reduces.
//
//     CHoopViewTransform t;
//     t.fitRect(0, 1300, 1000, 0, 10, 10, 209, 139, true);  // hoop 100 x 130 mm into 200 x 130
//     int x = 500, y = 650;
//     t.apply(x, y);                                          // (109, 74)
//
// A plain value; any thread.
#pragma once

namespace UICEby
{

class CHoopViewTransform
{
public:
    CHoopViewTransform() = default;
    bool operator==(const CHoopViewTransform&) const = default;

    int getNumeratorX() const { return m_numeratorX; }
    int getNumeratorY() const { return m_numeratorY; }
    int getScreenCentreX() const { return m_screenCentreX; }
    int getScreenCentreY() const { return m_screenCentreY; }
    int getDenominatorX() const { return m_denominatorX; }
    int getDenominatorY() const { return m_denominatorY; }
    int getHoopCentreX() const { return m_hoopCentreX; }
    int getHoopCentreY() const { return m_hoopCentreY; }

    // A scale of 0 would divide by zero in one direction: a broken invariant.
    void setNumeratorX(int value);
    void setNumeratorY(int value);
    void setDenominatorX(int value);
    void setDenominatorY(int value);
    void setScreenCentreX(int value) { m_screenCentreX = value; }
    void setScreenCentreY(int value) { m_screenCentreY = value; }
    void setHoopCentreX(int value) { m_hoopCentreX = value; }
    void setHoopCentreY(int value) { m_hoopCentreY = value; }

    // Hoop point to screen pixel, in place.
    void apply(int& x, int& y) const;
    // Screen pixel to hoop point, in place.
    void applyInverse(int& x, int& y) const;

    // Maps the hoop rectangle (left, top, right, bottom; top above bottom) onto the screen
    // rectangle (top above bottom in pixels): centre onto centre, each extent counted inclusively
    // (a reversed side counts 1). With keepAspect both axes take the scale of the axis that fits
    // less, so the whole hoop rectangle is seen undistorted; without it each axis fills its side.
    void fitRect(int hoopLeft, int hoopTop, int hoopRight, int hoopBottom, int screenLeft,
                 int screenTop, int screenRight, int screenBottom, bool keepAspect);

private:
    int m_numeratorX = 1;
    int m_numeratorY = 1;
    int m_screenCentreX = 0;
    int m_screenCentreY = 0;
    int m_denominatorX = 1;
    int m_denominatorY = 1;
    int m_hoopCentreX = 0;
    int m_hoopCentreY = 0;
};

} // namespace UICEby
