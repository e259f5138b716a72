// The 36 out-operations of the sewing controller, one class per family of reported
// parameters, each named COutOp and what it observes: the pattern-geometry, the tools, speed
// and tension, and the sewing-function and length-control ones, declared in their families'
// headers. A class takes the sewing controller and, where it needs one, an object the controller
// provides (the combination starter, the function-chain securing, the length-measurement sensor
// callback).
//
// Created and owned by the operations registry; called on the sewing controller thread.
#pragma once

#include "sewing_production/SWC/SWCOutOperationsGeometry.h"
#include "sewing_production/SWC/SWCOutOperationsSewing.h"
#include "sewing_production/SWC/SWCOutOperationsTools.h"
