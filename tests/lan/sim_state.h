// The simulator's devices as a test reads them: dumped through its control socket into its state file.
#pragma once

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/test_lan.h"

// The devices of the simulator listening on control, as it writes them to state; null when the dump
// failed.
inline nlohmann::json DumpSimState(CTestLan& lan, const std::string& control, const std::string& state)
{
    if (lan.Run("", {FIELDMATE_BINARY_DIR "/fieldmate-sim", "control", control, "dump"}) != 0)
        return {};
    std::ifstream file(state);
    return nlohmann::json::parse(file, nullptr, false);
}

// The device of that MAC in a dump; null when there is none.
inline nlohmann::json SimDeviceOf(const nlohmann::json& devices, const std::string& mac)
{
    if (devices.is_array())
        for (const nlohmann::json& device : devices)
            if (device.at("mac") == mac)
                return device;
    return {};
}
