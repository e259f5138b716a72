// What the stand-alone sewing models read of the last published parameters (any thread; the
// cache has its own lock). A parameter has a value when it was published and has an effective
// value (TEMP with inheritance); its DEFAULT value is the DEFAULT layer alone.
#pragma once

#include <optional>
#include <string>

namespace UICSew
{

bool hasLastValue(int id);
// The effective value read as bool, or false without a value.
bool lastBool(int id);
// The effective value as text, or nothing without a value or when it is no text.
std::optional<std::string> lastText(int id);
// The DEFAULT value when the parameter has a value and a DEFAULT value.
std::optional<float> lastDefault(int id);
// The parameter has a value and a DEFAULT value, and they differ (compared exactly).
bool differsFromDefault(int id);

} // namespace UICSew
