// The kit's message window: its size from the texts, its drawing and its closing on a touch.
#include "platform/peg/PegMessageWindow.h"

#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/PegMessageQueue.h"

#include <algorithm>

namespace
{

constexpr uint16_t kFace = 0xC618;     // grey (192, 192, 192)
constexpr uint16_t kTitleBar = 0x0010; // dark blue (0, 0, 128)
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr int kMargin = 8;
constexpr int kTitleHeight = 18;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 20;

// Falls back to an empty static font when there is no built-in one, so callers can use the
// reference without a null check for as long as they like.
const PegFont& font()
{
    static const PegFont none{};
    const PegFont* f = pegBuiltinFont();
    return f ? *f : none;
}

// Edges are inclusive, hence the - 1. Texts at most 100 pixels wide need 100 + 16 = 116, which is
// raised to 160 and gives columns 0..159; a 12-pixel font gives 18 + 8 + 12 + 8 + 20 + 8 = 74
// rows, 0..73.
PegRect sizeFor(const std::string& title, const std::string& text)
{
    const int textWidth = std::max(font().textWidth(title.c_str()), font().textWidth(text.c_str()));
    const int width = std::max(textWidth + 2 * kMargin, 160);
    const int height =
        kTitleHeight + kMargin + font().textHeight() + kMargin + kButtonHeight + kMargin;
    return PegRect(0, 0, width - 1, height - 1);
}

} // namespace

// The base is built before m_titleText and m_text exist, so the size comes from the parameters. A
// null text becomes an empty one here, since std::string must not be built from null.
PegMessageWindow::PegMessageWindow(const char* title, const char* text, uint16_t style,
                                   PegThing* owner)
    : PegDecoratedWindow(sizeFor(title ? title : "", text ? text : ""), nullptr, owner, style),
      m_titleText(title ? title : ""), m_text(text ? text : "")
{
}

int PegMessageWindow::message(const PegMessage& msg)
{
    if (msg.type == PegMsg::PointerDown)
    {
        // The close is queued, not carried out here, so it runs as a message of its own after this
        // handler has returned. Without a queue the touch is swallowed.
        if (PegMessageQueue* queue = messageQueue())
            queue->push(PegMessage(PegMsg::CloseDialog, this));
        return 0;
    }
    return PegDecoratedWindow::message(msg);
}

void PegMessageWindow::draw()
{
    beginDraw();
    const PegRect r = mReal;
    drawRectangle(r, PegColor(kBlack, kFace, PegColor::Fill));
    const PegRect bar(r.left + 1, r.top + 1, r.right - 1, r.top + kTitleHeight);
    drawRectangle(bar, PegColor(kTitleBar, kTitleBar, PegColor::Fill));
    const int ascentGap = (kTitleHeight - font().textHeight()) / 2;
    drawText(PegPoint{static_cast<int16_t>(r.left + kMargin),
                      static_cast<int16_t>(r.top + 1 + ascentGap)},
             m_titleText.c_str(), PegColor(kWhite, kTitleBar, 0), font());
    drawText(PegPoint{static_cast<int16_t>(r.left + kMargin),
                      static_cast<int16_t>(r.top + kTitleHeight + kMargin)},
             m_text.c_str(), PegColor(kBlack, kFace, 0), font());
    // The + 1 allows for the inclusive edges: with r.right = 159 the button spans columns
    // 112..151, which is 40 pixels.
    const PegRect button(r.right - kMargin - kButtonWidth + 1,
                         r.bottom - kMargin - kButtonHeight + 1, r.right - kMargin,
                         r.bottom - kMargin);
    drawRectangle(button, PegColor(kBlack, kFace, PegColor::Fill));
    const int okWidth = font().textWidth("OK");
    drawText(PegPoint{static_cast<int16_t>(button.left + (kButtonWidth - okWidth) / 2),
                      static_cast<int16_t>(button.top + (kButtonHeight - font().textHeight()) / 2)},
             "OK", PegColor(kBlack, kFace, 0), font());
    drawChildren();
    endDraw();
}
