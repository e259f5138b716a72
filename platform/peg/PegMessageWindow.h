// The kit's message window: a small framed box with a title bar and one line of text, meant to
// run modally (PegWindow::execute). A touch anywhere, or the close message, closes it. Style 0x30
// asks for the OK box (the only look the stand-in draws): grey face, blue title bar with white
// text, black message text, an "OK" sign in the lower right corner. The box sizes itself to its
// texts; the caller centres it on its parent. Window thread only.
#pragma once

#include "platform/peg/PegWindow.h"

#include <string>

class PegMessageWindow : public PegDecoratedWindow
{
public:
    static constexpr uint16_t kStyleOk = 0x30;

    // Title and text are copied.
    PegMessageWindow(const char* title, const char* text, uint16_t style = kStyleOk,
                     PegThing* owner = nullptr);

    // A pointer down closes the window (message 6 to itself); the rest is the window's.
    int message(const PegMessage& msg) override;
    void draw() override;

    const std::string& getMessageTitle() const { return m_titleText; }
    const std::string& getMessageText() const { return m_text; }

private:
    std::string m_titleText;
    std::string m_text;
};
