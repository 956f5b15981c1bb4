// The one skin object the skinned controls draw with: Setting.ini's colours and fonts, and the Skin
// folder. Start-up fills it once; controls only read it, so they know no application object.
#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"

class CSkin
{
public:
    // The skin start-up filled; before that the default look and no pictures.
    static const CSkin& Current();
    static void Fill(const CSettings& look, std::string folder);

    const CSettings& Look() const { return m_look; }
    // The picture's path in the Skin folder.
    std::string PicturePath(std::string_view file) const { return m_folder + std::string(file); }

private:
    CSettings m_look;
    std::string m_folder; // with a trailing '/'
};
