/*
 * Fills and reads the leading columns shared by the device grids. DeviceColumnSortCodes maps each
 * sortable column to the store's sort code. DeviceColumnsRow writes a record's display texts into
 * a new row. DeviceOfRow reads a row back and looks up the stored record by the row's MAC.
 */
#include "pages/device_columns.h"

#include <cstring>

#include "app/application_app.h"
#include "store/sql_management.h"
#include "ui/text_bridge.h"

std::map<int, int> DeviceColumnSortCodes()
{
    // Serial has no entry, so the map gives it no sort code.
    return {
        {kDeviceColumnLocation, 2}, {kDeviceColumnType, 3}, {kDeviceColumnIp, 1},      {kDeviceColumnMac, 0},
        {kDeviceColumnWorkMode, 4}, {kDeviceColumnSsid, 5}, {kDeviceColumnChannel, 6}, {kDeviceColumnSecurity, 7},
    };
}

GridRow DeviceColumnsRow(const device_display_texts& texts, int serial, int columnCount)
{
    GridRow row;
    // Cells after the shared ones stay empty for the page to fill. columnCount must be at least
    // kDeviceColumnsShared, or the writes below go past the end.
    row.texts.resize(columnCount);
    row.texts[kDeviceColumnSerial] = QString::number(serial);
    row.texts[kDeviceColumnLocation] = LocalToQString(texts.name);
    row.texts[kDeviceColumnType] = LocalToQString(texts.model);
    row.texts[kDeviceColumnIp] = LocalToQString(texts.ip);
    row.texts[kDeviceColumnMac] = LocalToQString(texts.mac);
    row.texts[kDeviceColumnWorkMode] = LocalToQString(texts.work_mode);
    row.texts[kDeviceColumnSsid] = LocalToQString(texts.ssid);
    row.texts[kDeviceColumnChannel] = LocalToQString(texts.channel);
    row.texts[kDeviceColumnSecurity] = LocalToQString(texts.security);
    return row;
}

RowDevice DeviceOfRow(const CGridModel& model, int row)
{
    RowDevice device;
    device.ip = QStringToLocal(model.CellText(row, kDeviceColumnIp));
    device.mac = QStringToLocal(model.CellText(row, kDeviceColumnMac));
    // The type code comes from the model text shown in the row, not from the store.
    device.apType = ModelCode(QStringToLocal(model.CellText(row, kDeviceColumnType)));
    // The record is zeroed before the lookup and again if it fails. It is therefore all zero when
    // the store is null or the MAC is unknown, even if a failed lookup wrote part of it.
    std::memset(&device.record, 0, sizeof(device.record));
    CSqlManagement* store = CApplicationApp::Instance().Store();
    if (store == nullptr || !store->GetDeviceByMac(device.mac, device.record))
        std::memset(&device.record, 0, sizeof(device.record));
    return device;
}
