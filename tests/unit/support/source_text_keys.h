// The language keys the program's sources ask for: every string literal inside a call of
// LookupText, LookupQText, FormatLookup or TextKey, found by reading the sources themselves.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct source_text_key
{
    std::string text;  // as the source writes it
    std::string where; // file:line of its first use
};

// Keys of one source text, by their lower-case form (the form the lookup compares).
std::map<std::string, source_text_key> ScanTextKeys(std::string_view source, const std::string& fileName);

// Keys of every .cpp and .h file under directory, recursively.
std::map<std::string, source_text_key> ScanTextKeysUnder(const std::string& directory);

// The printf conversions of a text in order (%d, %s, %u, %ld, %lu); "%%" is no conversion.
std::string PlaceholderSequence(std::string_view text);
