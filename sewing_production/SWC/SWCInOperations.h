// The 35 in-operations of the sewing controller, one class per parameter kind or machine
// function, each named CInOp and what it stands for: the pattern-geometry ones and the
// sewing-function and length-control ones, declared in their families' headers. A class takes
// the sewing controller and, where it needs one, an object the controller provides (the
// combination starter, the function-chain securing).
//
// Created, owned and registered by the operations registry; they run on the sewing controller
// thread.
#pragma once

#include "sewing_production/SWC/SWCInOperationsGeometry.h"
#include "sewing_production/SWC/SWCInOperationsSewing.h"
