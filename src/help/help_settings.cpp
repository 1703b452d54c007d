// The help program's shared settings.
#include "help/help_settings.h"

#include "core/text_helpers.h"

#include <algorithm>

namespace help {

SharedHelpSettings ReadSharedHelpSettings(core::Registry& registry)
{
    SharedHelpSettings settings;
    settings.currentTheme = core::ReadSetting(registry, core::SharedSettingsKey, CurrentThemeValue);
    // Line marks in the stored description are turned into blanks.
    settings.systemDescription
        = core::LineMarkToSpace(core::ReadSetting(registry, core::SharedSettingsKey, SystemDescriptionValue));
    return settings;
}

// A stored value is returned as it stands, even one outside 1 to 4. Only an empty value draws a
// new one, which is written back so later runs reuse it.
QString LoadQuorvaIndex(core::Registry& registry, core::RandomSource& random)
{
    QString index = core::ReadSetting(registry, core::SharedSettingsKey, QuorvaIndexValue);
    if (!index.isEmpty())
        return index;
    // The clamp keeps the draw within 1 to 4 whatever NextUnit returns: 0.62 gives 3.48, which
    // truncates to 3.
    const int drawn = std::clamp(int(random.NextUnit() * 4 + 1), 1, 4);
    index = QString::number(drawn);
    core::WriteSetting(registry, core::SharedSettingsKey, QuorvaIndexValue, index);
    return index;
}

} // namespace help
