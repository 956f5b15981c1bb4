// The requests a configuration save sends, in the order the device must get them, and the sender
// that puts them on the device link.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "requests/config_send_area.h"
#include "requests/request_link.h"

struct plan_request
{
    uint16_t msg_type = 0;
    std::vector<uint8_t> payload;
    // The address the device moves to with this request (the IP request), else empty.
    std::string moves_to;

    bool operator==(const plan_request&) const = default;
};

// Name, wireless, schedule, VLAN, then IP, each only when changed: every other request reaches the
// device before it changes its address. Texts go out as the device expects them (UTF-8 when they
// hold a Chinese character); the wireless and VLAN extensions go only to the models that take them.
std::vector<plan_request> BuildSendPlan(const config_send_area& area, int apType);

// Sends the plan to the device at ip and mac, each request retransmitted until answered; a request
// that moves the device is announced with UpdateManageApIp first. Stops between two requests when a
// stop is requested.
void SendPlan(IRequestLink& link, const std::string& ip, const std::string& mac, const std::vector<plan_request>& plan,
              std::stop_token stop = {});
