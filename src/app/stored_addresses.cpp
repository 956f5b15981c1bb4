/*
 * Copies the store's IP/MAC pairs into stored_address values, moving each string. A null store, or
 * a listing that fails, gives an empty list rather than whatever rows were read.
 */
#include "app/stored_addresses.h"

#include <string>
#include <utility>

#include "store/sql_management.h"

std::vector<stored_address> StoredDeviceAddresses(CSqlManagement* store)
{
    std::vector<std::pair<std::string, std::string>> rows;
    if (store == nullptr || !store->ListDeviceAddresses(rows))
        return {};
    std::vector<stored_address> addresses;
    addresses.reserve(rows.size());
    for (auto& [ip, mac] : rows)
        addresses.push_back({std::move(ip), std::move(mac)});
    return addresses;
}
