// One device picked from a list for an action that goes to many: where it is reached and what it is.
#pragma once

#include <string>

struct selection_entry
{
    std::string ip;  // as its row showed it, local text
    std::string mac; // MAC text
    int apType = 0;  // model code

    bool operator==(const selection_entry&) const = default;
};
