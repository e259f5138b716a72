// The package's check of a programming contract: a broken one goes to the program-wide
// assertion handler, which does not return.
#pragma once

#include "serialisation/TCSI/assertionFailed.h"

#define PARI_ASSERT(condition) TCSI_ASSERT(condition)
