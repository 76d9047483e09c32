// What was changed since setup was entered, and the record of it in `BiosEventLog`.
#pragma once

#include <string>
#include <vector>

// One line "Prompt [old]->[new]" for each changed question of the board's own forms.
std::vector<std::u16string> BuildChangeList();

// Adds the time and the lines to this run's log. Nothing without lines.
void AppendToChangeLog(const std::vector<std::u16string>& lines);

// Replaces the variable with the log, unless that is empty, and empties it.
void WriteChangeLog();

std::vector<std::u16string> ReadEventLog();
