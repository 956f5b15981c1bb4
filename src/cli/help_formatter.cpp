/*
 * Gives every command's help one layout on top of CLI11's formatter. The constructor renames the
 * labels and sets the column width, make_help assembles the full page in a fixed order, and the
 * three option hooks print a positional that has option text as that text alone.
 */
#include "cli/help_formatter.h"

#include <sstream>

namespace
{

bool ShownAsItsText(const CLI::Option* option)
{
    // Other options and text-less positionals keep CLI11's own rendering.
    return option->get_positional() && !option->get_option_text().empty();
}

} // namespace

CCliHelpFormatter::CCliHelpFormatter()
{
    label("Usage", "usage");
    label("SUBCOMMAND", "COMMAND");
    label("SUBCOMMANDS", "COMMAND");
    label("Positionals", "Arguments");
    column_width(28);
}

std::string CCliHelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const
{
    // A subcommand's help shown inside another's page is its expanded form.
    if (mode == CLI::AppFormatMode::Sub)
        return make_expanded(app);
    std::ostringstream out;
    out << make_usage(app, name) << make_description(app) << make_positionals(app) << make_groups(app, mode)
        << make_subcommands(app, mode) << '\n'
        << make_footer(app);
    return out.str();
}

std::string CCliHelpFormatter::make_option_name(const CLI::Option* option, bool positional) const
{
    if (ShownAsItsText(option))
        return option->get_option_text();
    return CLI::Formatter::make_option_name(option, positional);
}

std::string CCliHelpFormatter::make_option_opts(const CLI::Option* option) const
{
    // The option text already says everything, so nothing follows the name.
    if (ShownAsItsText(option))
        return "";
    return CLI::Formatter::make_option_opts(option);
}

std::string CCliHelpFormatter::make_option_usage(const CLI::Option* option) const
{
    if (ShownAsItsText(option))
        return option->get_option_text();
    return CLI::Formatter::make_option_usage(option);
}
