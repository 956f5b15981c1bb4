// The device protocol in one include: what each header of protocol/ holds.
//
//   message_types.h   sizes, ports, addresses, message type numbers, the receiving channels
//   wire_types.h      little-endian numbers and text fields that records are made of
//   packet_head.h     ap_packet_head, ap_packet_info, EncodePacket / DecodePacket, payload access
//   device_reports.h  ap_discover_info (type 1), ap_heartbeat_info (type 15) and their readers
//   config_info.h     ap_config_info (type 2), its request blocks, the device row ap_info_stu
//   survey_info.h     config_otherwl_basic, ap_survey_info (type 6) and its bounded reader
//   address_text.h    MAC and IPv4 addresses between bytes and text
//
// Readers take an ap_packet_info from DecodePacket and never read past its buffer, whatever the
// header claims.
#pragma once

#include "protocol/address_text.h"
#include "protocol/config_info.h"
#include "protocol/device_reports.h"
#include "protocol/message_types.h"
#include "protocol/packet_head.h"
#include "protocol/survey_info.h"
#include "protocol/wire_types.h"
