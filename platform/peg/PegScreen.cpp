// Drawing sessions, clipping and the shapes of the screen, built from the subclass's runs.
#include "platform/peg/PegScreen.h"

#include "platform/peg/PegImageConvert.h"
#include "platform/peg/PegRunLength.h"
#include "platform/peg/PegThing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

PegScreen::PegScreen(const PegRect& rect) : m_rect(rect) {}

void PegScreen::setPalette(int, int, const uint8_t*) {}

// The index holds three bits of red, three of green and two of blue, from the top down. Index 0xB5
// (101 101 01) takes levels[5], levels[5] and blues[1], which gives 187, 187, 68.
void PegScreen::defaultPaletteEntry(int i, uint8_t rgb[3])
{
    static const uint8_t levels[8] = {0, 34, 68, 102, 153, 187, 221, 255};
    static const uint8_t blues[4] = {0, 68, 187, 255};
    rgb[0] = levels[(i >> 5) & 7];
    rgb[1] = levels[(i >> 2) & 7];
    rgb[2] = blues[i & 3];
}

void PegScreen::beginDraw(PegThing* caller)
{
    // Only the outermost call picks the session's area; nested calls just count. Pending invalid
    // area wins over the caller's clip. With neither an invalid area nor a caller the session is
    // empty, and clipFor() then lets through only drawing on top or into a bitmap.
    if (m_drawDepth++ == 0)
        m_session = m_invalid.isEmpty() && caller ? caller->mClip : m_invalid;
}

void PegScreen::endDraw(PegThing*)
{
    // An end without a begin is ignored, and inner ends only count down, so the screen is updated
    // once per outermost session.
    if (m_drawDepth == 0 || --m_drawDepth > 0)
        return;
    // Runs while the session's rectangles still stand and before m_changed is tested, so whatever
    // it adds to the changed area is still transferred below.
    finishSession();
    m_invalid = PegRect();
    m_session = PegRect();
    if (!m_changed.isEmpty())
    {
        // The changed area must outlive the transfer, so it is cleared only afterwards.
        memoryToScreen();
        clearChanged();
    }
}

std::unique_ptr<PegOwnedBitmap> PegScreen::createBitmap(int, int)
{
    return nullptr;
}

bool PegScreen::beginDraw(PegThing* caller, PegOwnedBitmap* target)
{
    // Drawing into bitmaps does not nest: a second target is refused while one is set. The bitmap
    // must be 16 bits deep, carry no flags and own a store large enough for all its pixels. On
    // false nothing has changed, so there is nothing to end.
    if (!target || m_target || target->bitmap.bitsPerPixel != 16 || target->bitmap.flags != 0 ||
        target->pixelStore.size() < target->bitmap.byteSize())
        return false;
    m_target = target;
    // The caller's top left corner falls on the bitmap's first pixel, so a thing draws into the
    // bitmap with the same screen coordinates it uses on the screen.
    m_targetOrigin = caller ? PegPoint{caller->mReal.left, caller->mReal.top} : PegPoint{0, 0};
    return true;
}

void PegScreen::endDraw(PegThing*, PegOwnedBitmap* target)
{
    // An end for a bitmap that is not the current target leaves the current one in place.
    if (target && target == m_target)
        m_target = nullptr;
}

void PegScreen::invalidate(const PegRect& rect)
{
    // The union is one bounding rectangle, so two small areas in opposite corners invalidate the
    // whole screen.
    m_invalid |= rect & m_rect;
}

void PegScreen::setContrast(int level)
{
    // An unchanged level returns early, because a change costs a redraw of the whole screen.
    if (level == m_contrast)
        return;
    m_contrast = level;
    invalidate(m_rect);
}

PegRect PegScreen::clipFor(PegThing* caller, bool onTop) const
{
    // A bitmap target replaces all other limits: neither the caller's clip nor the session
    // applies, only the bitmap's own extent, moved to where the caller stands.
    if (m_target)
        return PegRect(m_targetOrigin.x, m_targetOrigin.y,
                       m_targetOrigin.x + m_target->bitmap.width - 1,
                       m_targetOrigin.y + m_target->bitmap.height - 1);
    PegRect clip = m_rect;
    if (caller)
        clip &= caller->mClip;
    // Drawing on top is freed from the session's area only; it is still held to the screen and to
    // the caller's clip.
    if (m_drawDepth > 0 && !onTop)
        clip &= m_session;
    return clip;
}

void PegScreen::clippedHRun(const PegRect& clip, int x0, int x1, int y, uint16_t color)
{
    if (y < clip.top || y > clip.bottom)
        return;
    x0 = std::max<int>(x0, clip.left);
    x1 = std::min<int>(x1, clip.right);
    // hRun() takes both ends inclusively and does no clipping of its own here. A run that is cut
    // away, or that comes with its ends reversed, is dropped, and ellipse() relies on that for
    // frame parts of no width.
    if (x0 <= x1)
        hRun(x0, x1, y, color);
}

void PegScreen::clippedVRun(const PegRect& clip, int x, int y0, int y1, uint16_t color)
{
    if (x < clip.left || x > clip.right)
        return;
    y0 = std::max<int>(y0, clip.top);
    y1 = std::min<int>(y1, clip.bottom);
    if (y0 <= y1)
        vRun(x, y0, y1, color);
}

void PegScreen::fillRect(const PegRect& clip, const PegRect& r, uint16_t color)
{
    // Intersecting can only shrink a rectangle, so one that is already empty stays empty and is
    // skipped. rectangle() counts on this for bands that vanish.
    const PegRect area = r & clip;
    if (!area.isEmpty())
        fillArea(area, color);
}

// There is no clip parameter, so the runs must arrive already cut to the clip.
void PegScreen::spans(const PegSpan* runs, int count, uint16_t color)
{
    for (int i = 0; i < count; ++i)
        hRun(runs[i].x0, runs[i].x1, runs[i].y, color);
}

// False means that nothing was drawn; text() then writes the glyph as runs instead.
bool PegScreen::glyphRows(int, int, const uint64_t*, int, uint16_t)
{
    return false;
}

// Needs a rectangle that is clipped and not empty: with right < left each row would still go to
// hRun() with its ends reversed.
void PegScreen::fillArea(const PegRect& r, uint16_t color)
{
    for (int y = r.top; y <= r.bottom; ++y)
        hRun(r.left, r.right, y, color);
}

void PegScreen::fillAreas(const PegRect* areas, int count, uint16_t color)
{
    for (int i = 0; i < count; ++i)
        fillArea(areas[i], color);
}

void PegScreen::rectangle(PegThing* caller, const PegRect& rect, const PegColor& color,
                          int frameWidth)
{
    const PegRect clip = clipFor(caller, false);
    if (rect.isEmpty() || !rect.overlaps(clip))
        return;
    // Bands that never overlap, so an effect touches every pixel once.
    const int fw = std::max(frameWidth, 0);
    // The inner edges are limited so that a frame thicker than the rectangle neither overlaps nor
    // leaves it. For 10..19 with a frame of 2 the inner part is 12..17. With a frame of 8,
    // innerTop is 18 and innerBottom 17: the top band takes rows 10..17, the bottom band 18..19,
    // and the sides and the fill are empty.
    const int innerTop = std::min<int>(rect.top + fw, rect.bottom + 1);
    const int innerBottom = std::max<int>(rect.bottom - fw, innerTop - 1);
    const int innerLeft = std::min<int>(rect.left + fw, rect.right + 1);
    const int innerRight = std::max<int>(rect.right - fw, innerLeft - 1);
    if (fw > 0)
    {
        fillRect(clip, PegRect(rect.left, rect.top, rect.right, innerTop - 1), color.foreground);
        fillRect(clip, PegRect(rect.left, innerBottom + 1, rect.right, rect.bottom),
                 color.foreground);
        // The side bands cover only the rows between the top and bottom bands, which already hold
        // the corners.
        fillRect(clip, PegRect(rect.left, innerTop, innerLeft - 1, innerBottom), color.foreground);
        fillRect(clip, PegRect(innerRight + 1, innerTop, rect.right, innerBottom),
                 color.foreground);
    }
    if (color.flags & PegColor::Fill)
        fillRect(clip, PegRect(innerLeft, innerTop, innerRight, innerBottom), color.background);
}

namespace
{
// The span [left, right] of row y (pixel centres) inside the ellipse with centre (cx, cy) and
// half axes a, b; false when the row misses it.
bool ellipseSpan(double cx, double cy, double a, double b, int y, int& left, int& right)
{
    // ellipse() passes the half axes less the frame width, so zero or negative values do occur;
    // they mean that the frame leaves no inside.
    if (a <= 0 || b <= 0)
        return false;
    const double dy = (y - cy) / b;
    if (dy * dy > 1.0)
        return false;
    const double half = a * std::sqrt(1.0 - dy * dy);
    // The tiny tolerance keeps a pixel centre that lies exactly on the edge: if rounding turns a
    // left edge of 2 into 2.0000000001, ceil() alone would give 3.
    left = static_cast<int>(std::ceil(cx - half - 1e-9));
    right = static_cast<int>(std::floor(cx + half + 1e-9));
    return left <= right;
}

// The points of the line one pixel wide from (x0, y0) to (x1, y1) (Bresenham), row by row in
// the order walked: row(from, to, y) gets each row's points, from the first walked to the last.
template <class Row> void bresenhamRows(int x0, int y0, int x1, int y1, Row&& row)
{
    // dy is kept negative, so err holds the sum of both axes' errors. From (0, 0) to (4, 2) the
    // rows are 0..0, 1..2 and 3..4.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int from = x0;
    for (;;)
    {
        const bool last = x0 == x1 && y0 == y1;
        const int e2 = 2 * err;
        // Whether the row ends is decided before x moves, so the row is reported up to the current
        // point, and the next one starts at the x reached after the step. On a line walked to the
        // left, from is greater than to, so callers must sort the two.
        const bool down = !last && e2 <= dx;
        if (last || down)
            row(from, x0, y0);
        if (last)
            break;
        // Both steps test the e2 taken before err changed; testing the updated err would bend the
        // line.
        if (e2 >= dy)
        {
            err += dy;
            x0 += sx;
        }
        if (down)
        {
            err += dx;
            y0 += sy;
            from = x0;
        }
    }
}
} // namespace

void PegScreen::ellipse(PegThing* caller, const PegRect& rect, const PegColor& color,
                        int frameWidth)
{
    const PegRect clip = clipFor(caller, false);
    if (rect.isEmpty() || !rect.overlaps(clip))
        return;
    const int fw = std::max(frameWidth, 0);
    // Centre and half axes are in pixel centres and may be halves: for 0..9 the centre is 4.5 and
    // the half axis 5. In a 10 x 10 rectangle row 0 has dy = -0.9 and a half width of about 2.18,
    // which gives columns 3..6.
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    const double a = rect.width() / 2.0, b = rect.height() / 2.0;
    for (int y = rect.top; y <= rect.bottom; ++y)
    {
        int ol, orr;
        if (!ellipseSpan(cx, cy, a, b, y, ol, orr))
            continue;
        ol = std::max<int>(ol, rect.left);
        orr = std::min<int>(orr, rect.right);
        int il = 0, ir = -1;
        const bool inner = ellipseSpan(cx, cy, a - fw, b - fw, y, il, ir);
        // Rows near the top and bottom can cross the outer ellipse but miss the inner one; they
        // lie wholly in the frame.
        if (!inner)
        {
            if (fw > 0)
                clippedHRun(clip, ol, orr, y, color.foreground);
            else if (color.flags & PegColor::Fill)
                clippedHRun(clip, ol, orr, y, color.background);
            continue;
        }
        if (fw > 0)
        {
            // The frame gets the columns outside the inner span and the fill gets the inner span,
            // so no pixel is written twice.
            clippedHRun(clip, ol, il - 1, y, color.foreground);
            clippedHRun(clip, ir + 1, orr, y, color.foreground);
        }
        if (color.flags & PegColor::Fill)
            clippedHRun(clip, il, ir, y, color.background);
    }
}

void PegScreen::line(PegThing* caller, int x0, int y0, int x1, int y1, const PegColor& color,
                     int width)
{
    const PegRect clip = clipFor(caller, false);
    const int w = std::max(width, 1);
    // Width is added below a horizontal line and to the right of a vertical one, not split around
    // it: a width of 3 at y = 10 covers rows 10..12. Both cases are plain rectangles and need no
    // walk.
    if (y0 == y1)
    {
        fillRect(clip, PegRect(std::min(x0, x1), y0, std::max(x0, x1), y0 + w - 1),
                 color.foreground);
        return;
    }
    if (x0 == x1)
    {
        fillRect(clip, PegRect(x0, std::min(y0, y1), x0 + w - 1, std::max(y0, y1)),
                 color.foreground);
        return;
    }
    if (w == 1)
    {
        // A row of points is one run: gathered, and written in one call.
        SpanBatch batch;
        batch.color = color.foreground;
        bresenhamRows(x0, y0, x1, y1, [&](int from, int to, int y) {
            batchHRun(batch, clip, std::min(from, to), std::max(from, to), y);
        });
        // The batch holds runs back, so without this last flush the tail of the line would be
        // missing.
        flush(batch);
        return;
    }
    // Bresenham; a wide line repeats each point across its minor axis: a steep line's as a run
    // of one row, gathered and written in one call.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is negative, hence the sign. A line of exactly 45 degrees counts as flat and is widened
    // downwards.
    const bool steep = -dy > dx;
    int err = dx + dy;
    SpanBatch batch;
    batch.color = color.foreground;
    for (;;)
    {
        // A steep line moves one row at every step and a flat one moves one column, so the widened
        // pieces do not overlap and each pixel is written once.
        if (steep)
            batchHRun(batch, clip, x0, x0 + w - 1, y0);
        else
            clippedVRun(clip, x0, y0, y0 + w - 1, color.foreground);
        // Tested after drawing and before stepping, so both end points are drawn, and a line of
        // one point ends here too.
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y0 += sy;
        }
    }
    flush(batch);
}

void PegScreen::lines(PegThing* caller, const PegLine* lines, int count, const PegColor& color)
{
    // The clip and the colour are worked out once for the whole set, which is what lets all the
    // lines share one batch.
    const PegRect clip = clipFor(caller, false);
    AreaBatch batch;
    batch.color = color.foreground;
    for (int i = 0; i < count; ++i)
    {
        const PegLine& l = lines[i];
        const int left = std::min(l.x0, l.x1), right = std::max(l.x0, l.x1);
        const int top = std::min(l.y0, l.y1), bottom = std::max(l.y0, l.y1);
        // A straight line is one area.
        if (l.y0 == l.y1 || l.x0 == l.x1)
        {
            batchArea(batch, clip, PegRect(left, top, right, bottom));
            continue;
        }
        // A slant of 45 degrees (a frame's corner) is the point a row the walk below would
        // give, taken without walking.
        if (right - left == bottom - top)
        {
            const int sx = l.x0 < l.x1 ? 1 : -1, sy = l.y0 < l.y1 ? 1 : -1;
            // Counts right - left + 1 points, both ends included. Each is tested against the clip
            // here because this form of batchArea() is given none.
            for (int x = l.x0, y = l.y0, k = 0; k <= right - left; ++k, x += sx, y += sy)
                if (clip.contains(x, y))
                    batchArea(batch, PegRect(x, y, x, y));
            continue;
        }
        bresenhamRows(l.x0, l.y0, l.x1, l.y1, [&](int from, int to, int y) {
            batchArea(batch, clip, PegRect(std::min(from, to), y, std::max(from, to), y));
        });
    }
    flush(batch);
}

void PegScreen::areas(PegThing* caller, const PegRect* areas, int count, const PegColor& color)
{
    const PegRect clip = clipFor(caller, false);
    AreaBatch batch;
    batch.color = color.foreground;
    for (int i = 0; i < count; ++i)
        batchArea(batch, clip, areas[i]);
    flush(batch);
}

void PegScreen::raisedKey(PegThing* caller, const PegRect& rect, const PegColor& face,
                          uint16_t light, uint16_t dark)
{
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const bool fill = (face.flags & PegColor::Fill) != 0;
    // The quick way needs a key of at least 8 x 8 pixels that lies wholly inside the clip, as
    // raisedKeyRows() is handed no clip. If it returns false, the key is put together from pieces
    // below.
    const PegRect clip = clipFor(caller, false);
    // A face with an effect goes through rectangle(), which applies it.
    if (R - L >= 7 && B - T >= 7 && (face.flags & ~PegColor::Fill) == 0 && L >= clip.left &&
        R <= clip.right && T >= clip.top && B <= clip.bottom &&
        raisedKeyRows(rect, fill, face.background, light, dark))
        return;
    // The face comes before the edges because the corner steps, such as the one at (L + 1, T + 1),
    // lie on its outer rows and would be painted over.
    if (fill)
        rectangle(caller, PegRect(L + 1, T + 1, R - 1, B - 1), face, 0);
    // For a key of 0..9 both ways the light part is row 0 from 2 to 6, the steps (1..2, 1) and
    // (0..1, 2), and column 0 from 3 to 6. The outermost corner pixels, such as (0, 0), (1, 0) and
    // (0, 1), are in no list and keep what was there, which rounds the key.
    const PegRect lightAreas[] = {PegRect(L + 2, T, R - 3, T), PegRect(L + 1, T + 1, L + 2, T + 1),
                                  PegRect(L, T + 2, L + 1, T + 2), PegRect(L, T + 3, L, B - 3)};
    areas(caller, lightAreas, 4, PegColor(light, light, 0));
    const PegRect darkAreas[] = {
        PegRect(R - 2, T, R - 2, T),         PegRect(R - 1, T + 1, R - 1, T + 1),
        PegRect(R, T + 2, R, B - 2),         PegRect(L, B - 2, L, B - 2),
        PegRect(L + 1, B - 1, L + 1, B - 1), PegRect(R - 1, B - 1, R - 1, B - 1),
        PegRect(L + 2, B, R - 2, B)};
    areas(caller, darkAreas, 7, PegColor(dark, dark, 0));
}

// False says that nothing was drawn, and raisedKey() goes on to build the key from areas.
bool PegScreen::raisedKeyRows(const PegRect&, bool, uint16_t, uint16_t, uint16_t)
{
    return false;
}

void PegScreen::polygon(PegThing* caller, const PegPoint* points, int count, const PegColor& color,
                        int frameWidth)
{
    if (points == nullptr || count < 2)
        return;
    // The modulo joins the last point to the first, so the outline closes without the caller
    // repeating a point.
    const auto edges = [&](const PegColor& ink, int width) {
        for (int i = 0; i < count; ++i)
        {
            const PegPoint& a = points[i];
            const PegPoint& b = points[(i + 1) % count];
            line(caller, a.x, a.y, b.x, b.y, ink, width);
        }
    };
    if (color.flags & PegColor::Fill)
    {
        const PegRect clip = clipFor(caller, false);
        int top = points[0].y, bottom = points[0].y;
        for (int i = 1; i < count; ++i)
        {
            top = std::min<int>(top, points[i].y);
            bottom = std::max<int>(bottom, points[i].y);
        }
        // Only rows inside the clip are scanned, so a polygon reaching far off the screen costs no
        // extra rows.
        top = std::max<int>(top, clip.top);
        bottom = std::min<int>(bottom, clip.bottom);
        std::vector<double> crossings;
        for (int y = top; y <= bottom; ++y)
        {
            crossings.clear();
            for (int i = 0; i < count; ++i)
            {
                const PegPoint& a = points[i];
                const PegPoint& b = points[(i + 1) % count];
                const int upper = std::min(a.y, b.y), lower = std::max(a.y, b.y);
                // An edge owns its upper row but not its lower one, so a corner where one edge
                // ends and the next goes on counts once and the crossings pair up. Horizontal
                // edges drop out here as well, which keeps the division below from dividing by
                // zero.
                if (y < upper || y >= lower)
                    continue;
                crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            // Crossings are filled in pairs, so parts that the outline surrounds twice stay open.
            // For the triangle (0, 0), (10, 0), (5, 10), row 5 is crossed at 2.5 and 7.5, and
            // columns 3..7 are filled.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                clippedHRun(clip, static_cast<int>(std::ceil(crossings[i] - 1e-9)),
                            static_cast<int>(std::floor(crossings[i + 1] + 1e-9)), y,
                            color.background);
        }
        // The scan leaves out the lowest row and rounds slanted edges inwards; an outline in the
        // fill colour closes these gaps. In the triangle above it supplies the tip at (5, 10).
        edges(PegColor(color.background, color.background, 0), 1);
    }
    // Drawn last, so that the frame lies over the fill and its outline.
    if (frameWidth > 0)
        edges(color, frameWidth);
}

void PegScreen::circle(PegThing* caller, PegPoint centre, int radius, const PegColor& color,
                       int frameWidth)
{
    // The rectangle is 2 * radius + 1 wide, so the centre falls on a pixel: radius 3 around (10,
    // 10) gives 7..13. A negative radius makes it empty, and nothing is drawn.
    ellipse(caller,
            PegRect(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius),
            color, frameWidth);
}

void PegScreen::patternLine(PegThing* caller, int x0, int y0, int x1, int y1, const PegColor& color,
                            int width, uint32_t pattern)
{
    const PegRect clip = clipFor(caller, false);
    const int w = std::max(width, 1);
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    const bool steep = -dy > dx;
    int err = dx + dy;
    for (uint32_t n = 0;; ++n)
    {
        // Bit n % 32 decides point n, lowest bit first: the pattern 0xF draws four points and
        // skips 28. The count includes points outside the clip, so the dashes do not shift when
        // the clip changes. Skipped points keep what is underneath.
        if (pattern & (1u << (n % 32)))
        {
            if (steep)
                clippedHRun(clip, x0, x0 + w - 1, y0, color.foreground);
            else
                clippedVRun(clip, x0, y0, y0 + w - 1, color.foreground);
        }
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y0 += sy;
        }
    }
}

void PegScreen::bitmap(PegThing* caller, PegPoint where, const PegBitmap& bm, bool onTop)
{
    if (!bm.pixels || bm.width == 0 || bm.height == 0)
        return;
    const PegRect placed(where.x, where.y, where.x + bm.width - 1, where.y + bm.height - 1);
    const PegRect visible = placed & clipFor(caller, onTop);
    if (visible.isEmpty())
        return;
    // The visible part in the bitmap's own coordinates: placed at x = 10 and visible from x = 12,
    // the source starts at column 2.
    PegRect src = visible;
    src.shift(-where.x, -where.y);
    if (!bm.isRunLength())
        return bitmapCopy(visible.left, visible.top, bm, src);
    PegRunLengthReader reader(bm);
    // Packets have no row boundaries, so the hidden rows above must be decoded from the start and
    // thrown away to find the first visible one.
    reader.read(nullptr, static_cast<size_t>(src.top) * bm.width);
    m_row.resize(bm.width);
    // The copy keeps the bitmap's other properties but describes one decoded row, so bitmapCopy()
    // can treat it as a plain bitmap. It points into m_row, which must not be resized while the
    // loop runs.
    PegBitmap row = bm;
    row.flags &= static_cast<uint8_t>(~PegBitmap::RunLength);
    row.height = 1;
    row.pixels = m_row.data();
    for (int y = src.top; y <= src.bottom; ++y)
    {
        // The full row is read even when its sides are clipped, or the next row would start at the
        // wrong pixel.
        reader.read(m_row.data(), bm.width);
        bitmapCopy(visible.left, visible.top + (y - src.top), row,
                   PegRect(src.left, 0, src.right, 0));
    }
}

namespace
{

// The widest glyph whose row, with the offset of its first column in its first byte, fits the
// eight bytes of one word.
constexpr int kGlyphWordColumns = 57;

// Columns first .. first + width - 1 of a strike row of `rowBytes` bytes (at most
// kGlyphWordColumns of them), the first in the word's top bit, the bits below the last column
// clear. Reads only the row's own bytes: eight at once where the row has them after the first
// column's byte, else the bytes that hold those columns.
uint64_t glyphRowWord(const uint8_t* bits, int rowBytes, int first, int width)
{
    const uint8_t* from = bits + first / 8;
    const int shift = first % 8;
    uint64_t word = 0;
    if (first / 8 + 8 <= rowBytes)
    {
        std::memcpy(&word, from, sizeof word);
        // The row's first byte must end up on top of the word; a little-endian load puts it at the
        // bottom.
        word = __builtin_bswap64(word);
    }
    else
    {
        // With at most 57 columns and a shift of at most 7 this is at most 8 bytes. For first = 10
        // and width = 5 the shift is 2, and one byte is read.
        const int bytes = (shift + width + 7) / 8;
        for (int i = 0; i < bytes; ++i)
            word |= static_cast<uint64_t>(from[i]) << (56 - 8 * i);
    }
    word <<= shift;
    // Needs a width of at least 1, since a shift by 64 is undefined; text() leaves out glyphs
    // without width.
    return word & (~uint64_t(0) << (64 - width));
}

} // namespace

void PegScreen::text(PegThing* caller, PegPoint where, const char* text, const PegColor& color,
                     const PegFont& font, int length)
{
    if (!text)
        return;
    const PegRect clip = clipFor(caller, false);
    // The glyphs' runs are gathered and written a batch at a time; a cell's fill goes after
    // what came before it.
    SpanBatch batch;
    batch.color = color.foreground;
    int x = where.x;
    // A negative length means up to the terminating zero, which also ends the text before a longer
    // length is reached.
    for (int i = 0; text[i] && (length < 0 || i < length); ++i)
    {
        // Through unsigned char, codes above 127 do not turn into negative values in the glyph
        // lookup.
        const auto c = static_cast<unsigned char>(text[i]);
        const int width = font.charWidth(c);
        if (color.flags & PegColor::Fill)
        {
            flush(batch);
            fillRect(clip, PegRect(x, where.y, x + width - 1, where.y + font.height - 1),
                     color.background);
        }
        // The glyph's strike is looked up once: a lookup a pixel was most of the time of a
        // drawn text. Rows outside the clip or below the page's strike draw nothing.
        const PegFont* page = font.pageOf(c);
        // A character without a strike, or one beside the clip, draws nothing but still moves x
        // on, so the text after it keeps its place.
        const bool drawn = page && page->bitmap && page->offsets && width > 0 && x <= clip.right &&
                           x + width - 1 >= clip.left;
        const int rows = drawn ? std::min<int>(font.height, page->height) : 0;
        const int first = drawn ? page->offsets[c - page->first] : 0;
        const int rowFrom = std::max(0, clip.top - where.y);
        // rowTo is exclusive, hence the + 1. With where.y = -3 and the clip starting at row 0, the
        // first row drawn is 3.
        const int rowTo = std::min(rows, clip.bottom - where.y + 1);
        if (drawn && width <= kGlyphWordColumns && rowFrom < rowTo)
        {
            // Each row's columns in one word, column 0 in the top bit, cut to the clip's
            // columns. A screen that writes such rows itself takes them whole; else their runs,
            // found by counting leading bits, go to the batch left to right.
            const int keepFrom = std::max(0, clip.left - x);
            const int keepTo = std::min(width - 1, clip.right - x);
            // Keeps bits keepFrom..keepTo counted from the top. At x = -2 with a width of 8 and a
            // clip from column 0, that is columns 2..7. The test on drawn guarantees that at least
            // one column is left, so neither shift reaches 64.
            const uint64_t keep = (~uint64_t(0) >> keepFrom) & (~uint64_t(0) << (63 - keepTo));
            uint64_t words[256];
            for (int row = rowFrom; row < rowTo; ++row)
                words[row - rowFrom] =
                    glyphRowWord(page->bitmap + static_cast<size_t>(row) * page->bytesPerRow,
                                 page->bytesPerRow, first, width) &
                    keep;
            // Offered only while no earlier runs are waiting in the batch, so glyphs reach the
            // screen in text order. Once a glyph has left runs there, those after it join them
            // until a flush empties the batch.
            if (batch.count == 0 &&
                glyphRows(x, where.y + rowFrom, words, rowTo - rowFrom, color.foreground))
            {
                x += width;
                continue;
            }
            for (int row = rowFrom; row < rowTo; ++row)
            {
                uint64_t word = words[row - rowFrom];
                int column = 0;
                while (word != 0)
                {
                    // The count is undefined for zero, which the loop's test excludes. A row
                    // starting 01101 gives a skip of 1 and a run of 2 (columns 1..2), then a skip
                    // of 1 and a run of 1 (column 4).
                    const int skip = __builtin_clzll(word);
                    word <<= skip;
                    column += skip;
                    // A full word is handled apart, because both the count of a zero complement
                    // and the shift by 64 below would be undefined.
                    const int run = ~word == 0 ? 64 : __builtin_clzll(~word);
                    batchHRun(batch, clip, x + column, x + column + run - 1, where.y + row);
                    word = run == 64 ? 0 : word << run;
                    column += run;
                }
            }
            x += width;
            continue;
        }
        // Glyphs wider than one word are read bit by bit. For undrawn glyphs rows is 0, so the
        // loop does not run and page is not touched.
        for (int row = rowFrom; row < rowTo; ++row)
        {
            const uint8_t* bits = page->bitmap + static_cast<size_t>(row) * page->bytesPerRow;
            const int y = where.y + row;
            // Runs of set pixels, one run a write, left to right.
            int start = -1;
            // Goes one column past the glyph, where set is false without reading a bit, so a run
            // that touches the right edge is closed as well.
            for (int column = 0; column <= width; ++column)
            {
                const int at = first + column;
                const bool set = column < width && (bits[at / 8] & (0x80 >> (at % 8))) != 0;
                if (set && start < 0)
                    start = column;
                else if (!set && start >= 0)
                {
                    batchHRun(batch, clip, x + start, x + column - 1, y);
                    start = -1;
                }
            }
        }
        x += width;
    }
    // Writes the runs still held since the last flush.
    flush(batch);
}
