// The simulator from a test's side: when it is up, and its devices as dumped through its control socket
// into its state file.
#pragma once

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/test_lan.h"
#include "common/wait_for.h"

// Whether the simulator says its devices are up on eth0 within the timeout.
inline bool SimReady(CLanProcess& sim, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    return WaitFor([&sim] { return sim.Output().find("devices on eth0") != std::string::npos; }, timeout);
}

// The devices of the simulator listening on control, as it writes them to state; null when the dump
// failed (null iterates as no device).
inline nlohmann::json DumpSimState(CTestLan& lan, const std::string& control, const std::string& state)
{
    if (lan.Run("", {FIELDMATE_BINARY_DIR "/fieldmate-sim", "control", control, "dump"}) != 0)
        return {};
    std::ifstream file(state);
    nlohmann::json devices = nlohmann::json::parse(file, nullptr, false);
    return devices.is_array() ? devices : nlohmann::json{};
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

// The device of that MAC as the simulator dumps it now; null when there is none.
inline nlohmann::json DumpSimDevice(CTestLan& lan, const std::string& control, const std::string& state,
                                    const std::string& mac)
{
    return SimDeviceOf(DumpSimState(lan, control, state), mac);
}
