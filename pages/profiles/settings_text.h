#pragma once

#include <string>

// The contents of a UTF-16 text file: a time stamp, then "prompt [value]" for each visible setting
// of the board. Empty when there is no such setting.
std::u16string WriteSettingsLog();
