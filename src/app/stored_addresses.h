// The stored devices as the batch checks see them: where each one is, so that a batch can tell
// which addresses of its range another device already holds.
#pragma once

#include <vector>

#include "requests/batch_ip.h"

class CSqlManagement;

// Every stored device's address and MAC; none when there is no usable store.
std::vector<stored_address> StoredDeviceAddresses(CSqlManagement* store);
