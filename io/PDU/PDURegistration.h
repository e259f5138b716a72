// The start-up registration of the table classes with the global class factory.
#pragma once

namespace PDU
{

// "CStepTableRow", "CStepTable", "CAdjustmentTableEntry", "CAdjustmentTable"; once.
void registerTableCreators();

} // namespace PDU
