/*
 * Loads the adapter library with dlopen and reads its adapter list through two functions found by
 * name. GetLocalAdapterInfo returns a linked list of records, and ClearLocalAdapterInfo is called
 * once those records have been copied. m_queryLock is held for the whole walk, so two queries
 * never interleave get and clear.
 */
#include "link/local_adapter_library.h"

#include <cstring>
#include <dlfcn.h>

#include "protocol/address_text.h"

// The deleter of m_handle, so replacing or destroying the handle closes the library.
void CLocalAdapterLibrary::Closer::operator()(void* handle) const
{
    dlclose(handle);
}

bool CLocalAdapterLibrary::Load(const std::string& path)
{
    // RTLD_NOW resolves every symbol now, so an unresolved one fails Load instead of a later call.
    m_handle.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    return m_handle != nullptr;
}

uintptr_t CLocalAdapterLibrary::Handle() const
{
    return reinterpret_cast<uintptr_t>(m_handle.get());
}

std::vector<local_adapter_info> CLocalAdapterLibrary::QueryUsableAdapters()
{
    std::vector<local_adapter_info> adapters;
    std::lock_guard guard(m_queryLock);
    if (!m_handle)
        return adapters;
    // Looked up at every query, as the library's contract has it.
    const auto get = reinterpret_cast<GetLocalAdapterInfoFunction>(dlsym(m_handle.get(), "GetLocalAdapterInfo"));
    const auto clear = reinterpret_cast<ClearLocalAdapterInfoFunction>(dlsym(m_handle.get(), "ClearLocalAdapterInfo"));
    for (const local_adapter_info* record = get ? get() : nullptr; record != nullptr; record = record->next)
    {
        // Skips any adapter whose state is not 1, that has no address, or whose first address is
        // 0.0.0.0.
        if (record->state != 1 || record->address_count <= 0 ||
            std::strncmp(record->addresses[0].ip, "0.0.0.0", sizeof(record->addresses[0].ip)) == 0)
            continue;
        local_adapter_info copy = *record;
        // Cleared so that no copy points back into the library's list.
        copy.next = nullptr;
        // The count is capped so readers of the copy stay inside the addresses array.
        if (copy.address_count > LOCAL_ADAPTER_MAX_ADDRESSES)
            copy.address_count = LOCAL_ADAPTER_MAX_ADDRESSES;
        adapters.push_back(copy);
    }
    if (clear)
        clear();
    return adapters;
}

std::string AdapterMacText(const local_adapter_info& adapter)
{
    return MacBytesToText(std::span<const uint8_t, 6>(adapter.mac, 6));
}
