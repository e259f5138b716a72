// The type codes of the operand kinds (what IOperand::getOperationType answers). Codes 5, 6
// and 9 to 12 belong to no kind. Control links are 2 and 3: every place that needs an operand
// backed by a parameter accepts only these two.
#pragma once

namespace USP
{

enum EOperandType
{
    OT_CONSTANT = 1,
    OT_CONTROL_LINK = 2,
    OT_MACHINE_CONTROL_LINK = 3,
    OT_LINKING = 4,
    OT_REFERENCING = 7,
    OT_PROPERTY = 8,
    OT_HEIGHT_OF = 13,
    OT_WIDTH_OF = 14,
    OT_SUM = 15,
    OT_DIFFERENCE = 16,
    OT_PRODUCT = 17,
    OT_DIVISION = 18,
    OT_NEGATIVE = 19,
    OT_CONDITIONAL = 20,
    OT_BIGGER_OR_EQUAL = 21,
    OT_BIGGER = 22,
    OT_EQUAL = 23,
    OT_SMALLER = 24,
    OT_SMALLER_OR_EQUAL = 25
};

inline bool isControlLinkType(int type)
{
    return type == OT_CONTROL_LINK || type == OT_MACHINE_CONTROL_LINK;
}

} // namespace USP
