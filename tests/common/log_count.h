// Counting what a test's run logged, when the log writes a line repeated within a second once and
// counts the rest in a "… N more like this" line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The "[location:line]" of a log line: the place it was logged from.
std::string LogPlace(const std::string& line);

// How often a message matching wanted was logged to the file: its lines, plus the repeats counted by
// the summary lines of the places it was logged from. Writes the summaries of bursts still counting
// first. Meant for places that log no other message meanwhile.
size_t CountLogged(const std::string& logPath, const std::function<bool(const std::string& line)>& wanted);

// The same for the lines that contain part.
size_t CountLogged(const std::string& logPath, const std::string& part);
