// The status codes of a device row (ap_status): what the engine stores from replies and the pages show.
#pragma once

constexpr int kStatusOffline = 0;
constexpr int kStatusOnline = 1;
constexpr int kStatusBridgeSuccess = 2;
constexpr int kStatusBridgeFail = 3;
constexpr int kStatusRestarting = 4;
constexpr int kStatusResetting = 5;
constexpr int kStatusUpgradeWait = 6;
constexpr int kStatusUpgrading = 7;
constexpr int kStatusUpgradeSuccess = 8;
constexpr int kStatusUpgradeFail = 9;
constexpr int kStatusPending = 10; // the status page's pending rows only; has no text
