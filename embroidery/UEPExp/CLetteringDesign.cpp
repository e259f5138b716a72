/*
 * Turns a text into one block of stitches by chaining the steps of font letters behind each other.
 * Reading moves the font's blocks into a separate letter chain, whose order must match the
 * character string because letters are found by position. A layout runs startLayout, then lookUp
 * and appendLetter per character, with beginBlock before the first letter; these share the pen
 * position and the last node. Afterwards unused letters are pruned and the accumulated
 * transformation is applied again.
 */
#include "embroidery/UEPExp/CLetteringDesign.h"

#include "embroidery/UEPExp/CStitchIterator.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace UEPExp
{

namespace
{

constexpr double kPi = 3.141592653589793;

UEPI::CRect stitchRectOf(CStopLayer* block)
{
    UEPI::CRect r;
    block->getBoundingRect(r, true);
    return r;
}

} // namespace

CLetteringDesign::CLetteringDesign(OMThread* workerThread) : CDesign(workerThread) {}

CLetteringDesign::~CLetteringDesign()
{
    deleteLetters();
}

void CLetteringDesign::deleteLetters()
{
    deleteLayerChain(m_letters);
    m_letters = nullptr;
}

void CLetteringDesign::read(SERI::IInputStreamer& stream)
{
    CDesign::read(stream);
    // The whole font is letters, also what a separator split off.
    deleteLetters();
    // The blocks change owner here: the design lets go of its chain, so a later layout that clears
    // the design leaves the letters alone.
    m_letters = getFirstLayer();
    setFirstLayer(nullptr);
    CStopLayer* tail = m_letters;
    while (tail != nullptr && tail->getNext() != nullptr)
        tail = tail->getNext();
    // Each split-off design is unlinked and emptied before it is deleted, so its blocks survive
    // and join the letters at the tail. A split design without blocks leaves the tail where it
    // was.
    while (CDesign* split = getNext())
    {
        setNext(split->getNext());
        split->setNext(nullptr);
        CStopLayer* blocks = split->getFirstLayer();
        split->setFirstLayer(nullptr);
        delete split;
        if (blocks == nullptr)
            continue;
        if (tail == nullptr)
            m_letters = blocks;
        else
            tail->setNext(blocks);
        tail = blocks;
        while (tail->getNext() != nullptr)
            tail = tail->getNext();
    }
    invalidateExtents();
    prepareFont();
}

int CLetteringDesign::indexOfCharacter(char c) const
{
    const std::string::size_type at = m_supported.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// The character's index is also the number of links to follow: with "ABC" supported, 'C' has index
// 2 and is the third letter. A chain shorter than the string yields null.
CStopLayer* CLetteringDesign::findLetter(char c) const
{
    int index = indexOfCharacter(c);
    if (index < 0)
        return nullptr;
    CStopLayer* letter = m_letters;
    while (letter != nullptr && index-- > 0)
        letter = letter->getNext();
    return letter;
}

CStopLayer* CLetteringDesign::lookUp(char c) const
{
    CStopLayer* letter = findLetter(c);
    return letter != nullptr ? letter : findLetter(' ');
}

void CLetteringDesign::prepareFont()
{
    CStopLayer* a = findLetter('A');
    if (a != nullptr && a->getFirstNode() != nullptr)
    {
        CStitchCoord* first = a->getFirstNode();
        CStitchCoord* last = CStitchIterator(first).lastNode();
        // A letter's first and last nodes show which way the font advances. When those of 'A' lie
        // more than 30 units apart in y, the font is taken as vertical.
        m_verticalFont = std::fabs(first->y - last->y) > 30.0f;
    }
    CStopLayer* c = findLetter('C');
    if (findLetter(' ') != nullptr || m_letters == nullptr || c == nullptr)
        return;
    const UEPI::CRect r = stitchRectOf(c);
    // The space is sized from 'C': a 'C' 100 wide gives a space 60 wide, and in a vertical font a
    // height of 100 gives 70 downwards.
    const float w = 0.6f * static_cast<float>(r.width());
    const float h = 0.7f * static_cast<float>(r.height());
    auto* space = new (std::nothrow) CStopLayer;
    if (space == nullptr)
        return;
    auto* start = new CStitchCoord(0.0f, 0.0f, UEPI::eFunction_Jump);
    auto* end = m_verticalFont ? new CStitchCoord(0.0f, -h, UEPI::eFunction_Jump)
                               : new CStitchCoord(w, 0.0f, UEPI::eFunction_Jump);
    // The node class has a non-throwing operator new, so plain new can yield null. Neither node is
    // linked to the block yet, so each is freed separately.
    if (start == nullptr || end == nullptr)
    {
        delete start;
        delete end;
        delete space;
        return;
    }
    start->next = end;
    space->setFirstNode(start);
    CStitchIterator(space).prepareMoves(127, true);
    // The space goes to the front of both the chain and the string; changing just one would shift
    // each letter against its character.
    space->setNext(m_letters);
    m_letters = space;
    m_supported.insert(m_supported.begin(), ' ');
}

void CLetteringDesign::startLayout()
{
    m_penX = 0;
    m_penY = 0;
    if (getFirstLayer() != nullptr && getFirstLayer()->getFirstNode() != nullptr)
    {
        // The laid-out block carries the accumulated transformation, which is applied again
        // after the layout: the pen starts where the untransformed text began, or every layout
        // would move the text once more.
        UEPI::CTransformation back = m_accumulated;
        // Example: text scaled by 2 and shifted by 10 has its first node at x = 10. The inverse
        // gives 0.5 * 10 - 5 = 0, the untransformed start. This must be read before clear() drops
        // the node.
        back.invert();
        const double x = getFirstLayer()->getFirstNode()->x;
        const double y = getFirstLayer()->getFirstNode()->y;
        m_penX = truncatePosition(static_cast<float>(back.a * x + back.b * y + back.tx));
        m_penY = truncatePosition(static_cast<float>(back.c * x + back.d * y + back.ty));
    }
    clear();
    m_last = nullptr;
}

bool CLetteringDesign::beginBlock()
{
    auto* block = new (std::nothrow) CStopLayer;
    if (block == nullptr)
        return false;
    block->setName(kThreadName);
    block->setNumber(kThreadNumber);
    auto* head = new CStitchCoord(float(m_penX), float(m_penY), UEPI::eFunction_Jump);
    auto* second = new CStitchCoord(float(m_penX), float(m_penY), UEPI::eFunction_Jump);
    if (head == nullptr || second == nullptr)
    {
        delete head;
        delete second;
        delete block;
        return false;
    }
    // The block joins the design only when both nodes exist, so a failed attempt leaves the design
    // without a block. Letters are then appended behind the second node.
    head->next = second;
    block->setFirstNode(head);
    setFirstLayer(block);
    m_last = second;
    return true;
}

void CLetteringDesign::appendLetter(CStopLayer* letter)
{
    CStitchIterator walk(letter->getFirstNode());
    char dx = 0;
    char dy = 0;
    int function = 0;
    while (walk.nextWithInfo(dx, dy, function))
    {
        // A letter's own end mark is left out, since more letters may follow it in the same block.
        if (function == UEPI::eFunction_EndOfData)
            continue;
        // A jump without movement adds no node; it turns the node already at that place into a
        // jump.
        if (m_last != nullptr && dx == 0 && dy == 0 && function == UEPI::eFunction_Jump)
        {
            m_last->function = UEPI::eFunction_Jump;
            continue;
        }
        // Plain char may be unsigned, and a step of -5 would then be added as 251; the cast keeps
        // the sign.
        m_penX += static_cast<signed char>(dx);
        m_penY += static_cast<signed char>(dy);
        auto* node = new CStitchCoord(float(m_penX), float(m_penY), static_cast<uint8_t>(function));
        if (node == nullptr)
            return;
        if (m_last == nullptr)
            getFirstLayer()->setFirstNode(node);
        else
            m_last->next = node;
        m_last = node;
    }
}

void CLetteringDesign::setText(const std::string& text)
{
    // Callers that need the same text laid out again must empty m_text first, as relayout and
    // setArc do.
    if (text == m_text)
        return;
    startLayout();
    m_text = text;
    for (char c : text)
    {
        CStopLayer* letter = lookUp(c);
        if (letter == nullptr)
            continue;
        // The block is made at the first letter found, so a text without any usable letter leaves
        // the design empty.
        if (getFirstLayer() == nullptr && !beginBlock())
            return;
        appendLetter(letter);
        if (m_verticalFont)
            m_penY -= m_letterSpacing;
        else
            m_penX += m_letterSpacing;
    }
    if (getFirstLayer() != nullptr)
    {
        // Spacing lengthens the step into the next letter: a step of 120 with spacing 20 becomes
        // 140, so the moves are prepared again.
        if (m_letterSpacing != 0)
            CStitchIterator(getFirstLayer()).prepareMoves(127, true);
        CStitchIterator(getFirstLayer()).flagThreadCuts(true);
    }
    pruneLetters();
    reapplyTransformation();
    invalidateExtents();
}

void CLetteringDesign::relayout()
{
    if (m_arcMode == 0)
    {
        // setText takes a reference, so the text is copied before m_text is emptied; passing
        // m_text itself would lay out nothing.
        const std::string text = m_text;
        m_text.clear();
        setText(text);
    }
    else if (m_arcMode == 1)
        setArc(m_arcMode, m_arcCurvature);
}

void CLetteringDesign::setArc(int mode, float curvature)
{
    m_arcMode = mode;
    m_arcCurvature = curvature;
    if (curvature == 0.0f)
    {
        const std::string text = m_text;
        m_text.clear();
        setText(text);
        return;
    }
    if (m_text.empty())
        return;
    if (m_verticalFont)
        layoutArcVertical(curvature);
    else
        layoutArcHorizontal(curvature);
    reapplyTransformation();
}

void CLetteringDesign::setLayoutOption(int spacing)
{
    if (spacing == m_letterSpacing)
        return;
    m_letterSpacing = spacing;
    relayout();
}

void CLetteringDesign::layoutArcHorizontal(float curvature)
{
    layoutArc(curvature, false);
}

void CLetteringDesign::layoutArcVertical(float curvature)
{
    layoutArc(curvature, true);
}

void CLetteringDesign::layoutArc(float curvature, bool vertical)
{
    m_arcMode = 1;
    m_arcCurvature = curvature;
    startLayout();
    // The radius shrinks as the curvature grows: 1 gives about 337, 0.01 gives 7000. The 0.04
    // keeps the divisor above zero.
    const double rho = 350.0 / (std::fabs(curvature) + 0.04);
    const int spacing = m_letterSpacing;
    int s = 0;
    double previousAngle = 0.0;
    // The advance of a letter: its width, or its height for a vertical font.
    auto extent = [vertical](const UEPI::CRect& r) {
        return vertical ? r.height() : r.right - r.left;
    };
    for (char c : m_text)
    {
        CStopLayer* letter = lookUp(c);
        if (letter == nullptr)
            continue;
        if (getFirstLayer() == nullptr)
        {
            if (!beginBlock())
                return;
            // s is the arc length run so far. The first letter stays unturned and adds only its
            // second half, so angles are measured from its middle. With widths 100 and 60 and no
            // spacing, s is 50, then 80 at the second letter's middle; at curvature 1 that is an
            // angle of about -13.6 degrees.
            s = (extent(stitchRectOf(letter)) + spacing) / 2;
            appendLetter(letter);
            continue;
        }
        // The turn changes nodes, so it works on a copy and the font letter stays upright for its
        // next use. appendLetter makes nodes of its own, so the copy can be deleted afterwards.
        CStopLayer* clone = letter->clone();
        if (clone == nullptr)
            continue;
        const UEPI::CRect r = stitchRectOf(clone);
        s += (extent(r) + spacing) / 2;
        double angle = s * 360.0 / (2.0 * rho * kPi);
        if (curvature > 0.0f)
            angle = -angle;
        CStitchCoord* first = clone->getFirstNode();
        const double delta = std::fabs(previousAngle - angle);
        const double a1 = 2.0 * rho * kPi * delta / 360.0;
        if (vertical)
        {
            const double a2 = (rho - (r.right - r.left)) * 2.0 * kPi * delta / 360.0;
            const int d = static_cast<int>((a1 - a2) * 0.4);
            if (first != nullptr)
                first->y += static_cast<float>(d + spacing);
        }
        else if (curvature < 0.0f)
        {
            // At a radius smaller by the letter's height the same angle covers less arc. For
            // height 100 and a change of 13.6 degrees the difference is about 23.7, of which 0.75
            // gives d = 17. Shifting only the first node back by that amount widens the letter's
            // first step.
            const double a2 = (rho - r.height()) * 2.0 * kPi * delta / 360.0;
            const int d = static_cast<int>((a1 - a2) * 0.75);
            if (first != nullptr)
                first->x -= static_cast<float>(d + spacing);
        }
        else if (spacing > 0 && first != nullptr)
            first->x -= static_cast<float>(spacing);
        // Turning about the letter's own middle is enough, because appendLetter uses just the
        // steps: the turned steps themselves bend the pen's path along the arc.
        UEPI::CTransformation turn;
        if (vertical)
            turn.rotate((r.left + r.right) / 2, (r.bottom + r.top + spacing) / 2, angle);
        else
            turn.rotate((r.left + r.right + spacing) / 2, (r.bottom + r.top) / 2, angle);
        CStitchIterator(clone).transform(turn);
        CStitchIterator(clone).prepareMoves(127, true);
        previousAngle = angle;
        s += (extent(r) + spacing) / 2;
        appendLetter(clone);
        delete clone;
    }
    pruneLetters();
    invalidateExtents();
    if (getFirstLayer() == nullptr)
        return;
    UEPI::CRect r;
    getBoundingRect(r, true);
    UEPI::CTransformation back;
    // The letters' angles run from 0 to the last one, so turning back by half centres them: 0 to
    // -40 becomes 20 to -20. The base class call keeps this turn out of the accumulated
    // transformation.
    back.rotate((r.left + r.right) / 2, (r.bottom + r.top) / 2, -previousAngle / 2.0);
    CDesign::applyTransformation(back);
    invalidateExtents();
    CStitchIterator(getFirstLayer()).flagThreadCuts(true);
}

void CLetteringDesign::pruneLetters()
{
    std::string kept;
    CStopLayer* before = nullptr;
    CStopLayer* letter = m_letters;
    std::size_t i = 0;
    // String and chain are walked together and the kept characters collected in the same order: "
    // ABC" with the text "CA" leaves " AC". A later text that needs a pruned character gets the
    // space letter.
    for (; i < m_supported.size() && letter != nullptr; ++i)
    {
        const char c = m_supported[i];
        CStopLayer* following = letter->getNext();
        if (c == ' ' || m_text.find(c) != std::string::npos)
        {
            kept.push_back(c);
            before = letter;
        }
        else
        {
            if (before == nullptr)
                m_letters = following;
            else
                before->setNext(following);
            letter->setNext(nullptr);
            delete letter;
        }
        letter = following;
    }
    m_supported = kept;
}

void CLetteringDesign::applyTransformation(const UEPI::CTransformation& t)
{
    if (t.a != 1.0 || t.b != 0.0 || t.c != 0.0 || t.d != 1.0)
    {
        // Applied after everything before it.
        UEPI::CTransformation combined = t;
        combined.compose(m_accumulated);
        m_accumulated = combined;
    }
    else
    {
        // A pure shift after the earlier transformations changes just the offsets: 2x + 10
        // followed by a shift of 5 is 2x + 15.
        m_accumulated.tx += t.tx;
        m_accumulated.ty += t.ty;
    }
    CDesign::applyTransformation(t);
}

void CLetteringDesign::reapplyTransformation()
{
    // The base class version is called on purpose; the override would accumulate the
    // transformation a second time.
    if (getFirstLayer() != nullptr)
        CDesign::applyTransformation(m_accumulated);
}

} // namespace UEPExp
