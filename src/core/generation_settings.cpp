/*
 * Holds the values of the window's controls and tells every observer, in the order added, of each
 * change. Setters go through assign, which stays silent when the value is unchanged. Text colour
 * changes arrive through the colour store's observer. Startup defaults and project settings are
 * applied through the same setters, so observers hear each value they actually change.
 */
#include "generation_settings.h"

#include "path_helpers.h"
#include "project_record.h"

namespace vistrel {

// The colour lives in the colour store, so its change is forwarded as a TextColor notification.
GenerationSettings::GenerationSettings() {
    m_colors.setChangeObserver([this] { notify(Setting::TextColor); });
}

void GenerationSettings::addObserver(Observer observer) {
    m_observers.push_back(std::move(observer));
}

void GenerationSettings::notify(Setting which) {
    for (const auto& observer : m_observers) {
        observer(which);
    }
}

// An unchanged value returns early and leaves the flag alone: after the picker's Cancel clears the
// flag, setting reflink to 1 while it already is 1 keeps the flag at 0.
void GenerationSettings::setReflink(int value) {
    if (value == m_reflink) {
        return;
    }
    m_reflink = value;
    // Only 1 sets the flag; 0 and the greyed 2 clear it.
    m_hyperlinkFlag = value == 1 ? 1 : 0;
    notify(Setting::Reflink);
}

void GenerationSettings::applyProjectSettings(const ProjectRecord& record) {
    setDname(record.destinationFolder);
    setMancaption(record.manualCaptions);
    setReflink(record.captionLinks);
    setPrefix(record.prefix);
    setPtitle(record.title);
    setBkgrnd(record.backgroundName);
    setTextColor(record.textColor);
}

void GenerationSettings::applyStartupDefaults(const std::string& appFolder) {
    setTextColor(0);
    setSname(joinPath(appFolder, "sample images"));
    setDname(joinPath(appFolder, "testweb"));
    setBkgrnd(joinPath(appFolder, "image2.jpg"));
    setChkjpg(1);
    setChkgif(0);
    setChkbmp(0);
    setPerpage("2");
    setPtitle("Enter Title for Web Pages Here");
    setPrefix("test");
    setKeepname(0);
    setAccrej(0);
    setMancaption(0);
    setReflink(0);
    setResize(0);
    setExfile("");
    setIscale("1");
}

} // namespace vistrel
