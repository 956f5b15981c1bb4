#include "cli/set_fields.h"

#include "support/text_convert.h"

namespace
{

// The IP tab's address fields and its name field hold what was typed; the tab's checks judge it.
template <std::string ip_tab_input::*Field>
std::optional<std::string> TypeIpField(config_dialog_input& input, std::string_view value)
{
    input.ip.*Field = value;
    return std::nullopt;
}

std::optional<std::string> TypeName(config_dialog_input& input, std::string_view value)
{
    input.ip.name = LocalToWide(value);
    return std::nullopt;
}

const std::vector<set_field> kSetFields = {
    {"ip", true, TypeIpField<&ip_tab_input::ip>},
    {"ip_mask", false, TypeIpField<&ip_tab_input::mask>},
    {"ip_gateway", false, TypeIpField<&ip_tab_input::gateway>},
    {"ip_dns1", false, TypeIpField<&ip_tab_input::dns1>},
    {"ip_dns2", false, TypeIpField<&ip_tab_input::dns2>},
    {"ap_name", false, TypeName},
};

} // namespace

const std::vector<set_field>& SetFields()
{
    return kSetFields;
}

const set_field* FindSetField(std::string_view name)
{
    for (const set_field& field : kSetFields)
        if (name == field.name)
            return &field;
    return nullptr;
}

std::string SetFieldNames()
{
    std::string names;
    for (const set_field& field : kSetFields)
        names += (names.empty() ? "" : ", ") + std::string(field.name);
    return names;
}

std::optional<std::string> ApplySetAssignments(const std::vector<set_assignment>& assignments,
                                               config_dialog_input& input)
{
    for (const set_assignment& assignment : assignments)
        if (std::optional<std::string> refused = assignment.field->apply(input, assignment.value))
            return std::string(assignment.field->name) + ": " + *refused;
    return std::nullopt;
}
