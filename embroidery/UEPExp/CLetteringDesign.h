// A design that embroiders a text. It is read from a lettering font, an EXP stream whose colour
// blocks are the letters of its supported characters in order, and lays the letters of its
// text out one behind the other into one block of its own: on a straight line (or downwards
// for a vertical font) or on an arc whose side the curvature's sign chooses. Letters are placed
// by their steps alone, each starting where the previous one ended, moved on by the letter
// spacing. A font without a space letter gets one made from the width of its 'C'; letters the
// text no longer uses are pruned. Every transformation applied to the lettering is accumulated
// and applied again after each layout. Used on the user interface's thread.
#pragma once

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPI/CTransformation.h"
#include "embroidery/UEPI/ILetteringData.h"

#include <string>

namespace UEPExp
{

class CLetteringDesign : public CDesign, public UEPI::ILetteringData
{
public:
    // The laid-out block's thread.
    static constexpr const char* kThreadName = "Isacord 40";
    static constexpr const char* kThreadNumber = "20";

    explicit CLetteringDesign(OMThread* workerThread = nullptr);
    ~CLetteringDesign() override;

    UEPI::ILetteringData* getLetteringData() override { return this; }
    // Accumulates the transformation, then applies it as any design does.
    void applyTransformation(const UEPI::CTransformation& transformation) override;
    // Reads the font: its blocks become the letters; the design's own chain stays empty.
    void read(SERI::IInputStreamer& stream) override;

    const std::string& getText() override { return m_text; }
    // Curvature 0 lays the text out straight, any other on an arc.
    void setArc(int mode, float curvature) override;
    // A changed spacing lays the text out again in the present mode.
    void setLayoutOption(int spacing) override;
    // The straight layout; the current text again does nothing.
    void setText(const std::string& text) override;

    // One character per letter, in the order of the letters; set before the font is read.
    void setSupportedCharacters(const std::string& characters) { m_supported = characters; }
    const std::string& getSupportedCharacters() const { return m_supported; }
    int indexOfCharacter(char c) const;
    CStopLayer* findLetter(char c) const;
    CStopLayer* getLetters() const { return m_letters; }
    bool isVerticalFont() const { return m_verticalFont; }
    const UEPI::CTransformation& getAccumulatedTransformation() const { return m_accumulated; }

    // After reading: tells a vertical font and makes the space letter when the font has none.
    void prepareFont();
    void layoutArcHorizontal(float curvature);
    void layoutArcVertical(float curvature);
    // Keeps the letters of the space and of the text's characters.
    void pruneLetters();
    void reapplyTransformation();
    void deleteLetters();

private:
    // Where the pen starts: the design's first node (truncated), or (0, 0); then clears.
    void startLayout();
    // Makes the design's block with its two starting jumps at the pen; false when it cannot.
    bool beginBlock();
    // Appends the letter's steps from the pen.
    void appendLetter(CStopLayer* letter);
    // The letter of the character, else the space letter; null when neither exists.
    CStopLayer* lookUp(char c) const;
    void layoutArc(float curvature, bool vertical);
    // Lays the text out again in the present mode.
    void relayout();

    int m_arcMode = 0;
    float m_arcCurvature = 0.0f;
    int m_letterSpacing = 0;
    bool m_verticalFont = false;
    std::string m_supported;
    std::string m_text;
    UEPI::CTransformation m_accumulated;
    CStopLayer* m_letters = nullptr;

    // The layout in progress.
    int m_penX = 0;
    int m_penY = 0;
    CStitchCoord* m_last = nullptr;
};

} // namespace UEPExp
