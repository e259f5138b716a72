// A coloured set of lines of a hoop description (outline, grid, cross hair). The colour is
// 0x00RRGGBB. Lines are created by class name through the factory the collection was given, so
// a stored collection holding anything but lines fails to read.
#pragma once

#include "embroidery/HGD/CLine.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HGD
{

class CLineCollection : public SERI::AComplexType
{
public:
    static constexpr const char* className = "CLineCollection";
    using Lines = std::vector<std::unique_ptr<CLine>>;

    // The factory stays the caller's; a null one is a broken invariant.
    explicit CLineCollection(SERI::IComplexTypeFactory* factory);
    ~CLineCollection() override;

    uint32_t getColor() const { return m_color; }
    void setColor(uint32_t color) { m_color = color; }
    uint8_t getRed() const { return static_cast<uint8_t>(m_color >> 16); }
    uint8_t getGreen() const { return static_cast<uint8_t>(m_color >> 8); }
    uint8_t getBlue() const { return static_cast<uint8_t>(m_color); }

    const Lines& getLines() const { return m_lines; }
    std::size_t getLineCount() const { return m_lines.size(); }
    void addLine(const CPoint& start, const CPoint& end);

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

private:
    uint32_t m_color = 0;
    Lines m_lines;
    SERI::IComplexTypeFactory* m_factory;
};

} // namespace HGD
