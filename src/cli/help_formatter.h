// The help of every command: the usage line first, then what the command does, its arguments and
// options, the commands, and the closing text. An argument shows as its option text ("MAC...").
#pragma once

#include <CLI/CLI.hpp>
#include <string>

class CCliHelpFormatter : public CLI::Formatter
{
public:
    CCliHelpFormatter();

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
    std::string make_option_name(const CLI::Option* option, bool positional) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_usage(const CLI::Option* option) const override;
};
