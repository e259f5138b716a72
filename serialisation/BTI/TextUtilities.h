// Small text helpers shared by many packages: splitting, trimming, case-blind comparison and
// rounding to a step. Pure functions, usable from any thread.
#pragma once

#include <list>
#include <string>

namespace BTI
{

// Appends to out the pieces of text between occurrences of separator; an empty piece after the
// last separator is dropped. Text without the separator is appended whole and false returned;
// otherwise true when out now holds more than one string (earlier entries count too). An empty
// separator occurs nowhere.
bool splitString(const std::string& text, const std::string& separator,
                 std::list<std::string>& out);

// When text holds a blank, it becomes what follows the first blank with every blank removed.
void stripLeadingWord(std::string& text);

void toLower(std::string& text);
void toUpper(std::string& text);

// Two null pointers are equal; a null pointer equals no text.
bool equalsIgnoreCase(const char* a, const char* b);

// Rounds value in place to the nearest multiple of step, halves away from zero; a step of 0 or
// less rounds to a whole number. The multiple is counted in 32 bits: beyond that it saturates.
void roundToStep(double& value, double step);
void roundToStep(float& value, float step);

} // namespace BTI
