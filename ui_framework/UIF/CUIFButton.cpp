// The buttons' looks and value rules. The framed looks are lines of width 1 around the widget's
// rectangle; the sunken look adds shading lines on wide screens only.
#include "ui_framework/UIF/CUIFButton.h"

#include "platform/peg/PegScreen.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace UIF
{

// Draws the framed looks of buttons and turns presses on value buttons into changes of a value
// model. getVisualState and drawBackground ask the virtual isEnabled and isHighlighted, so a value
// button's model decides its look as well as its behaviour. drawBackground picks the frame and the
// fill and hands both to drawFramed, which derives the sunken shades from that fill. Action
// buttons put off making a default model until it is asked for, while value buttons hold one from
// construction. Both kinds change models through swapModel and let go of the last one in their
// destructors.
CSMALLOBJECTPOOL_DEFINE(CUIFActionButton)
CSMALLOBJECTPOOL_DEFINE(CUIFValueButton)

namespace
{
const CUIFColor kWhite(255, 255, 255);
const CUIFColor kLightDefault(230, 230, 230);
const CUIFColor kDarkDefault(160, 160, 160);
const CUIFColor kFrameGrey(98, 98, 98);
const CUIFColor kBlack(0, 0, 0);
const CUIFColor kPressedFill(34, 153, 255);

using Line = int[4];
} // namespace

bool isWideScreen()
{
    // The screen is checked first, so without one the answer is no. A width of exactly 500 is not
    // wide.
    return PegThing::screen() && PegThing::screen()->width() > 500;
}

bool floatEquals(float a, float b)
{
    // The cast cuts off the fraction: a difference of 0.00005 becomes 0.5 and then 0, which is
    // equal, while 0.0002 becomes 2, which is not.
    const float d = std::fabs(a - b);
    return d == 0.0f || static_cast<long>(d * 10000.0f) == 0;
}

CUIFButton::CUIFButton(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                       uint16_t style)
    : CUIFClickable(x, y, width, height, id, style)
{
}

// A press on an enabled button wins even over the selected state, while a plain highlight gives
// way to it. A disabled button shows no press.
int CUIFButton::getVisualState()
{
    const int base = CUIFWidget::getVisualState();
    if (isPressed() && isEnabled())
        return eVisualHighlighted;
    if (base != eVisualSelected && isHighlighted())
        return eVisualHighlighted;
    return base;
}

CUIFColor CUIFButton::lightenColor(const CUIFColor& colour, int p)
{
    if (!colour.isEnabled() || colour.getFillMode() != CUIFColor::eFillSolid)
        return kLightDefault;
    int c[3];
    colour.getRGB(c[0], c[1], c[2]);
    // Each channel moves p percent of the way to 255. With p = 60, a channel of 100 becomes 153 +
    // 40 = 193. The two divisions round down separately, so 255 with p = 28 gives 71 + 183 = 254.
    // Keep p within 0 to 100, or channels leave the range 0 to 255.
    for (int& v : c)
        v = p * 255 / 100 + v * (100 - p) / 100;
    return CUIFColor(c[0], c[1], c[2]);
}

CUIFColor CUIFButton::darkenColor(const CUIFColor& colour, int p)
{
    if (!colour.isEnabled() || colour.getFillMode() != CUIFColor::eFillSolid)
        return kDarkDefault;
    int c[3];
    colour.getRGB(c[0], c[1], c[2]);
    // Each channel keeps 100 - p percent, rounded down: 200 with p = 28 becomes 144, and with p =
    // 12 it becomes 176.
    for (int& v : c)
        v = v * (100 - p) / 100;
    return CUIFColor(c[0], c[1], c[2]);
}

void CUIFButton::drawBackground()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    if (!aspect)
        return;
    // The pressed colour is written into the aspect itself for the length of this call, so the old
    // fill is kept as a copy and put back at the end. A return added between the two would leave
    // the button blue.
    const CUIFColor saved = aspect->getFillColor();
    // An aspect without a drawn fill stays unfilled when pressed, except for the sunken kind,
    // which gets the pressed fill anyway.
    if (isPressed() && isEnabled() &&
        (saved.isEnabled() || aspect->getKind() == eAspectButtonOther))
        aspect->getFillColor() = kPressedFill;
    const int kind = aspect->getKind();
    // Disabled but highlighted takes the flat grey frame whatever the aspect's kind, so this test
    // must come before the one on kind.
    if (!isEnabled() && isHighlighted())
        drawFramed(eAspectButtonDisabled, aspect->getFillColor());
    else if (kind == eAspectButton || kind == eAspectButtonDisabled || kind == eAspectButtonOther)
        drawFramed(kind, aspect->getFillColor());
    else
        CUIFWidget::drawBackground();
    aspect->getFillColor() = saved;
}

void CUIFButton::drawFramed(int kind, const CUIFColor& fill)
{
    const int L = mReal.left, T = mReal.top, R = mReal.right, B = mReal.bottom;
    // Both spans must be at least 7, for example left 10 and right 17. A smaller raised button
    // falls through to the fill and the separate line lists below.
    if (kind == eAspectButton && R - L >= 7 && B - T >= 7)
    {
        // The face and its edges in one call: the light edge's two lines and two slants, the
        // dark edge's three lines and three corners.
        const uint16_t face = fill.getRGB565();
        drawRaisedKey(mReal, PegColor(face, face, fill.isEnabled() ? fill.getScreenFillFlags() : 0),
                      kWhite.getRGB565(), kFrameGrey.getRGB565());
        return;
    }
    // The fill stays one pixel inside the rectangle, leaving the outermost pixels to the frame
    // lines. A fill that is not drawn leaves the inside untouched.
    if (fill.isEnabled())
        drawRectangle(PegRect(L + 1, T + 1, R - 1, B - 1),
                      PegColor(fill.getRGB565(), fill.getRGB565(), fill.getScreenFillFlags()), 0);
    // The lines of one colour go to the screen together.
    auto lines = [this](const CUIFColor& colour, std::initializer_list<std::array<int, 4>> list) {
        // Eight is the length of the longest list below, the disabled frame's. A longer list needs
        // a larger array, as the loop does not check.
        PegLine batch[8];
        int count = 0;
        for (const auto& l : list)
            batch[count++] = {static_cast<int16_t>(l[0]), static_cast<int16_t>(l[1]),
                              static_cast<int16_t>(l[2]), static_cast<int16_t>(l[3])};
        drawLines(batch, count, PegColor(colour.getRGB565(), colour.getRGB565(), 0));
    };
    if (kind == eAspectButton)
    {
        lines(kWhite, {{R - 3, T, L + 2, T},
                       {L + 2, T, L, T + 2},
                       {L, T + 2, L, B - 3},
                       {L, T + 3, L + 3, T}});
        lines(kFrameGrey, {{R - 2, T, R, T + 2},
                           {R, T + 2, R, B - 2},
                           {R, B - 2, R - 2, B},
                           {R - 2, B, L + 2, B},
                           {L + 2, B, L, B - 2}});
    }
    else if (kind == eAspectButtonDisabled)
        lines(kFrameGrey, {{R - 3, T, L + 2, T},
                           {L + 2, T, L, T + 2},
                           {L, T + 2, L, B - 3},
                           {R - 2, T, R, T + 2},
                           {R, T + 2, R, B - 2},
                           {R, B - 2, R - 2, B},
                           {R - 2, B, L + 2, B},
                           {L + 2, B, L, B - 2}});
    else
    {
        // The order matters where lines meet: dark shading first, then the black and white edges,
        // then the light shading on top. A fill that is not drawn gives both dark shades the same
        // default grey, 160.
        const bool wide = isWideScreen();
        if (wide)
        {
            lines(darkenColor(fill, 28), {{R - 2, T + 1, L + 2, T + 1},
                                          {L + 2, T + 1, L + 2, T + 2},
                                          {L + 1, T + 2, L + 1, B - 2}});
            lines(darkenColor(fill, 12),
                  {{R - 1, T + 2, L + 3, T + 2}, {L + 2, T + 3, L + 2, B - 1}});
        }
        lines(kBlack, {{R, T + 2, R - 2, T},
                       {R - 2, T, L + 2, T},
                       {L + 2, T, L, T + 2},
                       {L, T + 2, L, B - 2},
                       {L, B - 2, L + 2, B}});
        lines(kWhite, {{R, T + 3, R, B - 2},
                       {R, B - 2, R - 2, B},
                       {R - 2, B, L + 3, B},
                       {R, B - 3, R - 3, B}});
        if (wide)
            lines(lightenColor(fill, 60), {{R - 1, T + 3, R - 1, B - 3},
                                           {R - 1, B - 3, R - 3, B - 1},
                                           {R - 3, B - 1, L + 3, B - 1}});
    }
}

// Only the pending flag is set here; m_model stays null until getModel, setModel or the destructor
// settles it.
CUIFActionButton::CUIFActionButton(int16_t x, int16_t y, uint16_t width, uint16_t height,
                                   uint16_t id, uint16_t style)
    : CUIFButton(x, y, width, height, id, style), m_ownModelPending(true)
{
}

// The flag stays false, so no default is ever made: given a null model, getModel returns null.
CUIFActionButton::CUIFActionButton(int16_t x, int16_t y, uint16_t width, uint16_t height,
                                   CUIFPresentationModel* model, uint16_t id, uint16_t style)
    : CUIFButton(x, y, width, height, id, style)
{
    swapModel(m_model, model);
}

CUIFActionButton::~CUIFActionButton()
{
    // A shown widget tells itself its model is gone, the model of its own included.
    if (m_ownModelPending && (getStatusFlags() & PegStatus::Visible))
        takeOwnModel(m_ownModelPending, m_model);
    swapModel<CUIFPresentationModel>(m_model, nullptr);
}

void CUIFActionButton::setModel(CUIFPresentationModel* model)
{
    // The pending default is settled before the swap. Were the flag still set afterwards, the next
    // getModel would call takeOwnModel with the given model already in m_model.
    if (m_ownModelPending)
        takeOwnModel(m_ownModelPending, m_model);
    swapModel(m_model, model);
}

CUIFValueButton::CUIFValueButton(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                                 uint16_t style)
    : CUIFValueButton(x, y, width, height, new CUIFDefaultValueModel, id, style)
{
}

CUIFValueButton::CUIFValueButton(int16_t x, int16_t y, uint16_t width, uint16_t height,
                                 CUIFValueModel* model, uint16_t id, uint16_t style)
    : CUIFButton(x, y, width, height, id, style)
{
    swapModel(m_model, model);
}

CUIFValueButton::~CUIFValueButton()
{
    swapModel<CUIFValueModel>(m_model, nullptr);
}

void CUIFValueButton::setModel(CUIFValueModel* model)
{
    swapModel(m_model, model);
}

void CUIFValueButton::click()
{
    // The base click runs before the value changes, and m_model is read only afterwards, so a
    // model exchanged during it is the one that gets changed.
    CUIFClickable::click();
    if (!m_model)
        return;
    switch (m_mode)
    {
    case eModeStep:
    {
        // Overshoot is not carried over. In a range of 0 to 10, a value of 9 with step 3 reaches
        // 12 and becomes 0 with wrap or 10 without. Landing exactly on an end stays there.
        float v = m_model->getValue() + m_step;
        if (v > m_model->getMaximum())
            v = m_wrap ? m_model->getMinimum() : m_model->getMaximum();
        else if (v < m_model->getMinimum())
            v = m_wrap ? m_model->getMaximum() : m_model->getMinimum();
        m_model->setValue(v);
        break;
    }
    case eModeSet:
        m_model->setValue(m_fixedValue);
        break;
    case eModeReset:
        longPress();
        break;
    default:
        break;
    }
}

void CUIFValueButton::longPress()
{
    if (m_model)
        m_model->setValue(m_model->getDefaultValue());
}

// The base's refusal is final. Without a model the mode plays no part. Otherwise the button is
// enabled only while a click would have a use in its mode.
bool CUIFValueButton::isEnabled()
{
    if (!CUIFClickable::isEnabled())
        return false;
    if (!m_model)
        return true;
    switch (m_mode)
    {
    case eModeStep:
        if (m_wrap)
            return true;
        // Only the end in the step's direction counts. With maximum 10 and step 3, a value of 9
        // still allows a click, which then stops at 10.
        return m_step > 0 ? m_model->getMaximum() > m_model->getValue()
                          : m_model->getMinimum() < m_model->getValue();
    case eModeSet:
        // click sets the fixed value without clamping it, so a value outside the range disables
        // the button here. Both ends are allowed.
        return m_model->getMinimum() <= m_fixedValue && m_fixedValue <= m_model->getMaximum();
    case eModeReset:
        return !floatEquals(m_model->getValue(), m_model->getDefaultValue());
    default:
        return true;
    }
}

bool CUIFValueButton::isHighlighted()
{
    // In set mode the highlight follows the model alone, so among several buttons on one model the
    // one whose value is current lights up.
    if (m_mode == eModeSet && m_model)
        return floatEquals(m_model->getValue(), m_fixedValue);
    return CUIFClickable::isHighlighted();
}

} // namespace UIF
