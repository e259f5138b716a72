/*
 * A caller takes a bitmap with acquire, draws into it and gives it back through release, which
 * tells the stored one from the others by its address alone. Both successful paths of acquire
 * whiten the pixels and leave through handOut, which keeps the counts. m_free also starts true,
 * before there is a stored bitmap.
 */
#include "ui_embroidery/UICEby/CDrawingBitmapPool.h"

#include "platform/peg/PegImageConvert.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"

#include <algorithm>

namespace UICEby
{

namespace
{

void whiten(PegOwnedBitmap& bitmap)
{
    std::fill_n(bitmap.pixels16(), static_cast<size_t>(bitmap.bitmap.width) * bitmap.bitmap.height,
                CDrawingBitmapPool::kBackground);
}

} // namespace

CDrawingBitmapPool& CDrawingBitmapPool::getInstance()
{
    static CDrawingBitmapPool pool;
    return pool;
}

PegOwnedBitmap* CDrawingBitmapPool::acquire(PegThing* widget)
{
    if (widget == nullptr)
        return nullptr;
    const int width = widget->mReal.width();
    const int height = widget->mReal.height();
    if (m_stored && m_free && m_stored->bitmap.width == width && m_stored->bitmap.height == height)
    {
        m_free = false;
        whiten(*m_stored);
        return handOut(m_stored.get());
    }
    PegScreen* screen = PegThing::screen();
    std::unique_ptr<PegOwnedBitmap> made =
        screen != nullptr ? screen->createBitmap(width, height) : nullptr;
    // A failed creation leaves the stored bitmap, the flag and the counts as they were.
    if (!made)
        return nullptr;
    // A new bitmap comes zeroed; a drawing expects the white of a reused one.
    whiten(*made);
    // The assignment deletes the previous stored bitmap, so it may happen only while nobody holds
    // that one.
    if (m_free)
    {
        m_stored = std::move(made);
        m_free = false;
        return handOut(m_stored.get());
    }
    return handOut(made.release());
}

PegOwnedBitmap* CDrawingBitmapPool::handOut(PegOwnedBitmap* bitmap)
{
    ++m_outstanding;
    m_highWaterMark = std::max(m_highWaterMark, m_outstanding);
    return bitmap;
}

void CDrawingBitmapPool::release(PegOwnedBitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    // The count is unsigned: below 0 it would wrap.
    if (m_outstanding > 0)
        --m_outstanding;
    if (bitmap == m_stored.get())
        m_free = true;
    else
        delete bitmap;
}

} // namespace UICEby
