#include "ui_framework/UIF/CUIFVisualLook.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFSmallObjectAllocator.h"

namespace UIF
{

// Every widget has one to four aspects: above the block limit they would all come from the
// general heap, whose allocation and release cost a tenth of building and closing a window.
static_assert(sizeof(CUIFVisualAspect) <= CUIFSmallObjectAllocator::kMaxObjectSize,
              "a visual aspect no longer fits the small-object blocks");

namespace
{
void copyBitmap(TUIFRef<CUIFBitmapDescriptor>& to, CUIFBitmapDescriptor* from)
{
    if (!from)
    {
        to = nullptr;
        return;
    }
    if (!to)
        to = new CUIFBitmapDescriptor();
    to->setBitmap(from->getProvider(), from->getPlacement());
}

void copyText(TUIFRef<CUIFTextDescriptor>& to, CUIFTextDescriptor* from)
{
    if (!from)
    {
        to = nullptr;
        return;
    }
    if (!to)
        to = new CUIFTextDescriptor();
    to->setText(from->getTextProvider(), from->getPlacement(), from->getColor(), from->getFont());
}

bool hasText(const CUIFTextDescriptor* d)
{
    return d && d->getColor().isEnabled() && d->getTextProvider();
}
} // namespace

CUIFVisualAspect::CUIFVisualAspect(const CUIFVisualAspect& other)
    : IUIFReferenceCounted(), m_state(eVisualNormal)
{
    copyFrom(other);
}

void CUIFVisualAspect::copyFrom(const CUIFVisualAspect& other)
{
    TCSI_ASSERT_TEXT(&other != this, "visual aspect copied onto itself");
    m_state = other.m_state;
    m_kind = other.m_kind;
    m_frameColor = other.m_frameColor;
    m_fillColor = other.m_fillColor;
    copyBitmap(m_fixedBitmap, other.m_fixedBitmap.get());
    copyBitmap(m_modelBitmap, other.m_modelBitmap.get());
    copyText(m_fixedText, other.m_fixedText.get());
    copyText(m_modelText, other.m_modelText.get());
}

bool CUIFVisualAspect::isEmpty() const
{
    return !m_fillColor.isEnabled() && !m_frameColor.isEnabled() &&
           !(m_fixedBitmap && m_fixedBitmap->getProvider()) &&
           !(m_modelBitmap && m_modelBitmap->getProvider()) && !hasText(m_fixedText.get()) &&
           !hasText(m_modelText.get());
}

} // namespace UIF
