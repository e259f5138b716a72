// The affine transformation of designs: (x, y) maps to (a·x + b·y + tx, c·x + d·y + ty). Beside
// the matrix it carries the size factors it stands for, which a design accumulates to decide
// whether its stitches must be recalculated; rotating and mirroring leave them alone. A plain
// value; any thread.
#pragma once

namespace UEPI
{

class CTransformation
{
public:
    // The identity with size factors 1.
    CTransformation() = default;

    // The move happens after the existing mapping.
    void translate(int dx, int dy);
    // The existing mapping followed by a rotation about (cx, cy).
    void rotate(int cx, int cy, double degrees);
    // Replaces the stored factors (a factor of 0 or less is stored as 1) and multiplies the rows
    // by the arguments themselves, so a negative factor mirrors.
    void scale(double sx, double sy);
    // The result applies o first and the old mapping after it; the factors multiply.
    CTransformation& compose(const CTransformation& o);
    double determinant() const;
    // A singular transformation stays as it is. Returns a copy of the result.
    CTransformation invert();
    // Reflects about x = cx and/or y = cy before the existing mapping; factors unchanged.
    void mirror(int cx, int cy, bool mirrorX, bool mirrorY);

    double a = 1.0;
    double b = 0.0;
    double tx = 0.0;
    double c = 0.0;
    double d = 1.0;
    double ty = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
};

} // namespace UEPI
