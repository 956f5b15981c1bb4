// The columns that the management and bridge pages both begin with, and the device one of their rows
// names: what a click on the row's Operate picture opens a dialog for.
#pragma once

#include <map>
#include <string>

#include "protocol/config_info.h"
#include "store/display_values.h"
#include "ui/grid_model.h"

enum DeviceColumn
{
    kDeviceColumnSerial = 0,
    kDeviceColumnLocation,
    kDeviceColumnType,
    kDeviceColumnIp,
    kDeviceColumnMac,
    kDeviceColumnWorkMode,
    kDeviceColumnSsid,
    kDeviceColumnChannel,
    kDeviceColumnSecurity,
    kDeviceColumnsShared, // the first column that is the page's own
};

// The store's sort code of each shared column that a header click sorts by.
std::map<int, int> DeviceColumnSortCodes();

// A row of columnCount cells, the shared ones filled from the record's texts.
GridRow DeviceColumnsRow(const device_display_texts& texts, int serial, int columnCount);

struct RowDevice
{
    std::string ip;
    std::string mac;
    int apType = 0;
    ap_info_stu record; // as stored, zeroed when the store has no such device
};

// The device of a grid row as the row shows it, with its stored record.
RowDevice DeviceOfRow(const CGridModel& model, int row);
