// show MAC: one device's whole stored record.
#pragma once

#include "cli/cli_options.h"

struct cli_context;

int RunShow(cli_context& context, const CliOptions& options);
