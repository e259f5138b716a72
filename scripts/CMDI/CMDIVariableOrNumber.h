// How the stepper packages' script commands read a position attribute that names "a session
// variable, else a number", and how they cut a value to a step count.
#pragma once

#include <cstdint>
#include <string>

namespace CMDI
{

class CCmdSession;

// The value of the session variable named text when the session has variables and one of that
// name (the variable context is not made here); else the number at the start of text, read as
// a single-precision float ("%f%n": blanks, a sign, digits, a fraction, an exponent, or "inf"
// and "nan"; what follows is ignored). False when neither gives a value. The value may be
// non-finite: the caller decides what it accepts.
bool readVariableOrNumber(CCmdSession* session, const std::string& text, double& value);

// value cut toward zero to a 32-bit count; false when it is not finite or no 32-bit count
// holds it.
bool truncateToLong(double value, int32_t& count);

} // namespace CMDI
