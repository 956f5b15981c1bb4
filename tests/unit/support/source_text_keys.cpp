/*
 * Finds the language keys that sources pass to lookup calls by reading C++ text directly. Tokenize
 * turns a source into a flat list of identifiers, decoded string literals, parentheses and single
 * punctuation characters, dropping comments and blanks and keeping each token's line. ScanTextKeys
 * looks for a lookup name followed by '(' and collects each run of adjacent literals up to the
 * matching ')', keeping the first use of each lower-case key. ScanTextKeysUnder applies this to
 * every .cpp and .h file in sorted path order, and PlaceholderSequence reduces a text to its
 * printf conversions so translations can be compared with their keys.
 */
#include "source_text_keys.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "support/profile_file.h"

namespace
{

enum class TokenKind
{
    Identifier,
    Literal,
    Open,
    Close,
    Other
};

struct Token
{
    TokenKind kind;
    std::string text;
    int line;
};

// The transparent comparator lets contains look names up without building a key type.
const std::set<std::string, std::less<>> kLookupCalls = {"LookupText", "LookupQText", "FormatLookup", "TextKey"};

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

char Unescaped(char c)
{
    switch (c)
    {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return c;
    }
}

// Splits a C++ source into the tokens the scan needs, without comments; a literal's text is its value.
std::vector<Token> Tokenize(std::string_view source)
{
    std::vector<Token> tokens;
    int line = 1;
    size_t at = 0;
    while (at < source.size())
    {
        const char c = source[at];
        if (c == '\n')
        {
            ++line;
            ++at;
        }
        else if (source.substr(at, 2) == "//")
        {
            // The line break is left in place for the branch above to count.
            at = source.find('\n', at);
            if (at == std::string_view::npos)
                at = source.size();
        }
        else if (source.substr(at, 2) == "/*")
        {
            // An unclosed block comment runs to the end of the source; the line breaks inside it
            // are still counted so later tokens keep true lines.
            const size_t end = source.find("*/", at + 2);
            const size_t stop = end == std::string_view::npos ? source.size() : end + 2;
            for (size_t i = at; i < stop; ++i)
                line += source[i] == '\n' ? 1 : 0;
            at = stop;
        }
        else if (c == '"' && !tokens.empty() && tokens.back().kind == TokenKind::Identifier &&
                 tokens.back().text.ends_with('R') && at > 0 && IsIdentifierChar(source[at - 1]))
        {
            // A raw literal: R"delimiter( ... )delimiter".
            const size_t open = source.find('(', at);
            const std::string close = ")" + std::string(source.substr(at + 1, open - at - 1)) + "\"";
            const size_t end = source.find(close, open);
            const size_t stop = end == std::string_view::npos ? source.size() : end + close.size();
            std::string text(source.substr(open + 1, end - open - 1));
            for (size_t i = at; i < stop; ++i)
                line += source[i] == '\n' ? 1 : 0;
            // The prefix identifier token is replaced by the literal, which keeps the prefix's
            // line; raw text is not unescaped.
            tokens.back() = {TokenKind::Literal, text, tokens.back().line};
            at = stop;
        }
        else if (c == '"' || c == '\'')
        {
            std::string text;
            const int startLine = line;
            ++at;
            while (at < source.size() && source[at] != c)
            {
                if (source[at] == '\\' && at + 1 < source.size())
                {
                    text += Unescaped(source[at + 1]);
                    at += 2;
                    continue;
                }
                text += source[at++];
            }
            ++at;
            // A prefix (u8, u, L) belongs to the literal.
            if (c == '"' && !tokens.empty() && tokens.back().kind == TokenKind::Identifier &&
                (tokens.back().text == "u8" || tokens.back().text == "u" || tokens.back().text == "L"))
                tokens.pop_back();
            tokens.push_back({c == '"' ? TokenKind::Literal : TokenKind::Other, text, startLine});
        }
        else if (IsIdentifierChar(c))
        {
            const size_t start = at;
            while (at < source.size() && IsIdentifierChar(source[at]))
                ++at;
            tokens.push_back({TokenKind::Identifier, std::string(source.substr(start, at - start)), line});
        }
        else
        {
            const TokenKind kind = c == '(' ? TokenKind::Open : c == ')' ? TokenKind::Close : TokenKind::Other;
            // Blanks make no token; every other character is a token of its own, so "::" gives
            // two.
            if (std::isspace(static_cast<unsigned char>(c)) == 0)
                tokens.push_back({kind, std::string(1, c), line});
            ++at;
        }
    }
    return tokens;
}

bool HasLetter(const std::string& text)
{
    for (const char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)) != 0)
            return true;
    return false;
}

} // namespace

std::map<std::string, source_text_key> ScanTextKeys(std::string_view source, const std::string& fileName)
{
    std::map<std::string, source_text_key> keys;
    const std::vector<Token> tokens = Tokenize(source);
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
    {
        if (tokens[i].kind != TokenKind::Identifier || !kLookupCalls.contains(tokens[i].text) ||
            tokens[i + 1].kind != TokenKind::Open)
            continue;
        // The depth starts with the call's own '(' and the loop stops when that parenthesis
        // closes, so literals in nested calls such as std::string_view(...) are still scanned.
        int depth = 0;
        for (size_t j = i + 1; j < tokens.size(); ++j)
        {
            if (tokens[j].kind == TokenKind::Open)
                ++depth;
            else if (tokens[j].kind == TokenKind::Close && --depth == 0)
                break;
            // Only the first literal of a run starts a text, and the loop below appends the rest.
            if (tokens[j].kind != TokenKind::Literal || tokens[j - 1].kind == TokenKind::Literal)
                continue;
            // Adjacent literals are one text.
            std::string text = tokens[j].text;
            for (size_t k = j + 1; k < tokens.size() && tokens[k].kind == TokenKind::Literal; ++k)
                text += tokens[k].text;
            // Texts without a letter, such as "", are not keys; try_emplace keeps the first use,
            // so "SEARCH" wins over a later "Search".
            if (HasLetter(text))
                keys.try_emplace(ToLowerAscii(text),
                                 source_text_key{text, fileName + ":" + std::to_string(tokens[j].line)});
        }
    }
    return keys;
}

std::map<std::string, source_text_key> ScanTextKeysUnder(const std::string& directory)
{
    std::map<std::string, source_text_key> keys;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
            files.push_back(entry.path());
    }
    // Sorting fixes which file counts as a key's first use, since try_emplace keeps the earliest.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
    {
        std::ifstream stream(file, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        const std::string name = std::filesystem::relative(file, directory).string();
        for (auto& [lower, key] : ScanTextKeys(text.str(), name))
            keys.try_emplace(lower, key);
    }
    return keys;
}

std::string PlaceholderSequence(std::string_view text)
{
    std::string sequence;
    // Stopping at at + 1 < size means a % at the very end is never a conversion.
    for (size_t at = 0; at + 1 < text.size(); ++at)
    {
        if (text[at] != '%')
            continue;
        // "%%" is skipped whole, so its second % cannot start a conversion.
        if (text[at + 1] == '%')
        {
            ++at;
            continue;
        }
        size_t end = at + 1;
        // Any number of 'l' modifiers are taken; only d, s and u finish a conversion, so "%s (%d)"
        // gives "%s %d ", while "% s" and %x give nothing.
        while (end < text.size() && text[end] == 'l')
            ++end;
        if (end < text.size() && (text[end] == 'd' || text[end] == 's' || text[end] == 'u'))
        {
            sequence += std::string(text.substr(at, end - at + 1)) + " ";
            at = end;
        }
    }
    return sequence;
}
