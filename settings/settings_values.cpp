/*
 * Builds the settings a first run starts with and the ordered lists of registry values written for
 * them. None of it touches the registry. FirstRunRecord is SettingsRecord's four values with
 * Version appended.
 */
#include "settings/settings_values.h"

#include <algorithm>

namespace zvp {

std::wstring FirstRunQuickCapFolder(std::wstring_view executablePath) {
    const size_t cut = executablePath.rfind(L'\\');
    std::wstring folder(cut == std::wstring_view::npos ? std::wstring_view()
                                                       : executablePath.substr(0, cut));
    folder += L"\\QuickCap";
    return folder;
}

uint32_t ClampDelayTime(uint32_t delayMs) {
    // The delay is capped before it is rounded down to whole seconds: 4294967295 becomes 30000,
    // and 4500 becomes 4000.
    return std::min(delayMs, kMaxDelayTime) / kDelayStep * kDelayStep;
}

Settings FirstRunSettings(std::wstring_view executablePath) {
    // The folder comes from the executable path, the delay is the default, and alwaysFull and
    // safeMode start at 0.
    return Settings{FirstRunQuickCapFolder(executablePath), kDefaultDelayTime, 0, 0};
}

std::vector<SettingsValue> SettingsRecord(const Settings& settings) {
    return {
        {kQuickCapValue, true, settings.quickCap, 0},
        {kDelayTimeValue, false, std::wstring(), settings.delayTime},
        {kAlwaysFullValue, false, std::wstring(), settings.alwaysFull},
        {kSafeModeValue, false, std::wstring(), settings.safeMode},
    };
}

std::vector<SettingsValue> FirstRunRecord(const Settings& defaults) {
    std::vector<SettingsValue> record = SettingsRecord(defaults);
    record.push_back({kVersionValue, true, kVersionText, 0});
    return record;
}

}  // namespace zvp
