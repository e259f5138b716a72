#include "embroidery/UEPExp/CStitchIterator.h"

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStopLayer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace UEPExp
{

int32_t truncatePosition(float value)
{
    // The usual case first; a NaN fails both comparisons.
    if (value > -2147483648.0f && value < 2147483647.0f)
        return static_cast<int32_t>(value);
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool CStitchIterator::CStitchWrapper::isStitch()
{
    return node != nullptr && node->hasStitchFlag() && node->function == UEPI::eFunction_Design;
}

UEPI::EStitchFunction CStitchIterator::CStitchWrapper::getFunction()
{
    return static_cast<UEPI::EStitchFunction>(node->function);
}

void CStitchIterator::CStitchWrapper::getPosition(float& x, float& y)
{
    x = node->x;
    y = node->y;
}

bool CStitchIterator::CStitchWrapper::isThreadCut()
{
    return node->isThreadCut();
}

CStitchIterator::CStitchIterator(CDesign* start) : m_startDesign(start)
{
    reset();
}

CStitchIterator::CStitchIterator(CStopLayer* start) : m_startLayer(start)
{
    reset();
}

CStitchIterator::CStitchIterator(CStitchCoord* start) : m_startNode(start)
{
    reset();
}

void CStitchIterator::reset()
{
    m_pendingParts = 0;
    if (m_startDesign != nullptr)
    {
        m_design = m_startDesign;
        m_layer = m_design->getFirstLayer();
        m_node = m_layer != nullptr ? m_layer->getFirstNode() : nullptr;
    }
    else if (m_startLayer != nullptr)
    {
        m_design = nullptr;
        m_layer = m_startLayer;
        m_node = m_layer->getFirstNode();
    }
    else
    {
        m_design = nullptr;
        m_layer = nullptr;
        m_node = m_startNode;
    }
}

CStitchCoord* CStitchIterator::step(bool& changedBlock)
{
    changedBlock = false;
    CStitchCoord* result = m_node;
    if (m_node == nullptr)
        return nullptr;
    if (m_node->next != nullptr)
    {
        m_node = m_node->next;
        return result;
    }
    changedBlock = true;
    if (m_layer != nullptr && m_layer->getNext() != nullptr)
    {
        m_layer = m_layer->getNext();
        m_node = m_layer->getFirstNode();
    }
    else if (m_design != nullptr && m_design->getNext() != nullptr)
    {
        m_design = m_design->getNext();
        m_layer = m_design->getFirstLayer();
        m_node = m_layer != nullptr ? m_layer->getFirstNode() : nullptr;
    }
    else
    {
        m_design = nullptr;
        m_layer = nullptr;
        m_node = nullptr;
    }
    if (m_node == nullptr)
    {
        m_design = nullptr;
        m_layer = nullptr;
    }
    return result;
}

CStitchCoord* CStitchIterator::nextNode()
{
    bool changedBlock = false;
    return step(changedBlock);
}

int CStitchIterator::getCount()
{
    CStitchIterator fresh(*this);
    fresh.reset();
    int count = 0;
    while (fresh.nextNode() != nullptr)
        ++count;
    return count;
}

UEPI::IStitchCoord* CStitchIterator::current()
{
    if (m_node == nullptr)
        return nullptr;
    m_view.node = m_node;
    return &m_view;
}

UEPI::IStitchCoord* CStitchIterator::next()
{
    CStitchCoord* node = nextNode();
    if (node == nullptr)
        return nullptr;
    m_view.node = node;
    return &m_view;
}

bool CStitchIterator::nextWithInfoSlow(char& dx, char& dy, int& function)
{
    if (m_pendingParts > 0)
    {
        // Even parts of the long move: part i ends at i/n of the way, truncated.
        ++m_pendingDone;
        const int64_t x0 = m_pendingDx * (m_pendingDone - 1) / m_pendingParts;
        const int64_t y0 = m_pendingDy * (m_pendingDone - 1) / m_pendingParts;
        const int64_t x1 = m_pendingDx * m_pendingDone / m_pendingParts;
        const int64_t y1 = m_pendingDy * m_pendingDone / m_pendingParts;
        dx = static_cast<char>(x1 - x0);
        dy = static_cast<char>(y1 - y0);
        const bool last = m_pendingDone == m_pendingParts;
        function = last ? m_pendingFunction : UEPI::eFunction_Jump;
        if (last)
            m_pendingParts = 0;
        return true;
    }

    CStitchCoord* previous = m_node;
    if (previous == nullptr)
        return false;
    bool changedBlock = false;
    if (previous->next != nullptr)
        m_node = previous->next; // the usual step, inside a block
    else
        step(changedBlock);
    CStitchCoord* node = m_node;
    if (node == nullptr)
    {
        dx = 0;
        dy = 0;
        function = UEPI::eFunction_EndOfData;
        return true;
    }
    TCSI_ASSERT(previous->function != UEPI::eFunction_EndOfData);
    if (changedBlock)
        function = UEPI::eFunction_Stop;
    else if (!node->hasStitchFlag())
        function = UEPI::eFunction_Jump;
    else if (node->isThreadCut())
        function = UEPI::eFunction_ThreadCut;
    else
        function = node->function;
    const int64_t moveX = int64_t(truncatePosition(node->x)) - truncatePosition(previous->x);
    const int64_t moveY = int64_t(truncatePosition(node->y)) - truncatePosition(previous->y);
    if (moveX >= -127 && moveX <= 127 && moveY >= -127 && moveY <= 127)
    {
        dx = static_cast<char>(moveX);
        dy = static_cast<char>(moveY);
        return true;
    }
    const int64_t longest = std::max(std::llabs(moveX), std::llabs(moveY));
    m_pendingDx = moveX;
    m_pendingDy = moveY;
    m_pendingParts = (longest + 126) / 127;
    m_pendingDone = 0;
    m_pendingFunction = function;
    return nextWithInfoSlow(dx, dy, function);
}

} // namespace UEPExp
