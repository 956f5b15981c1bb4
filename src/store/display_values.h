// The texts the tool shows and stores for the codes devices report. Translated texts go through
// LookupText at the moment of the call, so a list drawn again after a language change shows the new one.
//
// The address conversions of the display tables (IpTextToBytes, IpTextToNumber, MacTextToBytes and
// the byte-to-text direction) live in protocol/address_text.h, and the status codes in
// protocol/device_status.h, both included here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/address_text.h"
#include "protocol/config_info.h"
#include "protocol/device_status.h"
#include "protocol/model_table.h"

// "Outline", "Online", ... "Upgrade fail" for 0 to 9, translated; empty for any other code.
std::string StatusText(int status);

// "AP", "Station", "Universal Repeater", "Repeater", "P2MP", "WISP", "Router" for 1 to 7, translated;
// empty for any other code.
std::string WorkModeText(int workMode);

// "Disable", "WEP", "WPA_PSK", "WPA2_PSK", "WPAWPA2_PSK", "WPA", "WPA2" for 0 to 6, translated;
// empty for any other code.
std::string SecurityText(int secureMode);

// Translated "Auto" for 0, else the number.
std::string ChannelText(int channel);

// The model's label; a code outside the table gives the label of code 1.
std::string ModelLabel(int modelCode);

// The code whose label equals the text exactly (case-sensitive); any other text gives 1.
int ModelCode(std::string_view label);

// "N/A" for the transparent-bridge exception models and for work modes 4 to 7 (Repeater, P2MP, WISP,
// Router); otherwise the translation of "On2" (flag non-zero) or "Off2".
std::string TransparentBridgeText(int modelCode, int workMode, int flag);

// The translation of "On2" or "Off2" for TDMA-capable models, else "N/A".
std::string TdmaText(int modelCode, int flag);

// "h:m:s" below one day, "d h:m:s" from one day on; no zero padding (3725 gives "1:2:5").
std::string UpTimeText(uint32_t seconds);

// The texts of one device row as every device list and the command line show them, in the locale's
// codeset. A device known only from a short discover report has nothing beyond its model, address,
// MAC and version: its other texts are empty. A pending device has no status code: its status reads
// "Pending", and its security is not known.
struct device_display_texts
{
    std::string name;
    std::string model;
    std::string ip;
    std::string mac;
    std::string work_mode;
    std::string ssid;
    std::string channel;
    std::string security;
    std::string power;
    std::string version;
    std::string bridge;
    std::string tdma;
    std::string up_time;
    std::string status;
};

device_display_texts DeviceDisplayTexts(const ap_info_stu& record);
