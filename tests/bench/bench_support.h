// What the LAN benchmarks measure: the UDP counters of the calling thread's namespace, the process's
// CPU time, and the number of devices in a store.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "store/sql_management.h"

struct UdpCounters
{
    long long in = 0;
    long long out = 0;
};

// The calling thread's namespace's UDP counters.
inline UdpCounters ReadUdpCounters()
{
    std::ifstream snmp("/proc/thread-self/net/snmp");
    std::string header;
    std::string line;
    while (std::getline(snmp, line))
    {
        if (line.rfind("Udp: ", 0) != 0)
            continue;
        if (header.empty())
        {
            header = line;
            continue;
        }
        std::istringstream names(header), values(line);
        std::string name, value;
        UdpCounters counters;
        while (names >> name && values >> value)
        {
            if (name == "InDatagrams")
                counters.in = std::stoll(value);
            else if (name == "OutDatagrams")
                counters.out = std::stoll(value);
        }
        return counters;
    }
    return {};
}

// User and system CPU time of the whole process, in seconds.
inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline int StoredDevices(CSqlManagement& store)
{
    std::vector<ap_info_stu> page;
    int pages = 0;
    int online = 0;
    store.QueryDevicePage(1, page, pages, online, 1, 1, true, "");
    return pages;
}
