// The last file the machine refused or found damaged in this start, so that a boot that stops
// at a fatal error can name the file that caused it: the step that failed (a calibration whose
// script archive is cut short) knows only that it failed, while the file's fault was said
// where it was met. The stream error reports, the file access's refusals and the folder check
// note their text here; the start-up routine forgets it when a start begins. Any thread.
#pragma once

#include <string>

namespace EXMI
{

// Keeps the text (which names the file) as the latest fault; an empty text is ignored.
void noteFileFault(const std::string& text);
// The latest text noted since the last forget; empty when none.
std::string lastFileFault();
void forgetFileFault();

} // namespace EXMI
