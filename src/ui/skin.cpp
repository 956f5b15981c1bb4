/*
 * Keeps the single skin object that Current reads and Fill overwrites.
 */
#include "ui/skin.h"

#include <utility>

namespace
{

CSkin& Instance()
{
    static CSkin skin;
    return skin;
}

} // namespace

const CSkin& CSkin::Current()
{
    return Instance();
}

void CSkin::Fill(const CSettings& look, std::string folder)
{
    Instance().m_look = look;
    Instance().m_folder = std::move(folder);
}
