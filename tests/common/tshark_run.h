// tshark with the project's Wireshark dissector over a capture file, for the dissector tests.
#pragma once

#include <map>
#include <string>
#include <vector>

// tshark's path, or empty when it is not installed.
std::string TsharkProgram();

// contrib/wireshark/fieldmate.lua of the source tree.
std::string DissectorScript();

struct TsharkOutput
{
    int status = -1;
    std::string out;
    std::string errors; // stderr, less the warning about running as root
};

// tshark -X lua_script:<dissector> -n -r capture, then arguments.
TsharkOutput RunTshark(const std::string& capture, const std::vector<std::string>& arguments);

// One frame of `-T fields` output: each field's occurrences in the frame, in order (absent fields
// are left out).
using TsharkFrame = std::map<std::string, std::vector<std::string>>;

// Every frame of the capture with the given fields, in capture order; *run keeps the raw output.
std::vector<TsharkFrame> TsharkFields(const std::string& capture, const std::vector<std::string>& fields,
                                      TsharkOutput* run);

// The field's first occurrence, or empty.
std::string First(const TsharkFrame& frame, const std::string& field);

// GTEST_SKIP unless tshark is installed.
#define SKIP_WITHOUT_TSHARK()                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (TsharkProgram().empty())                                                                                   \
            GTEST_SKIP() << "Dissector test skipped: tshark is not installed (scripts/install-deps.sh installs it)";   \
    } while (0)
