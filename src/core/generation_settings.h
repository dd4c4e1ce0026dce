#pragma once

#include "color_store.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vistrel {

struct ProjectRecord;

// Names the value that changed, after the control that holds it in the window.
enum class Setting {
    Sname,
    Dname,
    Chkjpg,
    Chkgif,
    Chkbmp,
    Perpage,
    Ptitle,
    Prefix,
    Keepname,
    Accrej,
    Mancaption,
    Reflink,
    Resize,
    Exfile,
    Bkgrnd,
    Iscale,
    TextColor,
};

// The values the window's controls hold. A run reads each one at the moment it needs it,
// and a modify run writes a project's values back, so the model tells its observers of
// every change, whoever made it. Check boxes hold 0 (off), 1 (on) or 2 (greyed).
class GenerationSettings {
public:
    using Observer = std::function<void(Setting)>;

    GenerationSettings();
    GenerationSettings(const GenerationSettings&) = delete;
    GenerationSettings& operator=(const GenerationSettings&) = delete;

    void addObserver(Observer observer);

    // The values of a fresh start, with the default folders and background in appFolder.
    void applyStartupDefaults(const std::string& appFolder);

    // The settings a project record carries back both into a modify run and into the
    // window when the project is reopened: destination, caption and link options, prefix,
    // title, background name and text colour.
    void applyProjectSettings(const ProjectRecord& record);

    const std::string& sname() const { return m_sname; }
    void setSname(std::string value) { assign(m_sname, std::move(value), Setting::Sname); }
    const std::string& dname() const { return m_dname; }
    void setDname(std::string value) { assign(m_dname, std::move(value), Setting::Dname); }

    int chkjpg() const { return m_chkjpg; }
    void setChkjpg(int value) { assign(m_chkjpg, value, Setting::Chkjpg); }
    int chkgif() const { return m_chkgif; }
    void setChkgif(int value) { assign(m_chkgif, value, Setting::Chkgif); }
    int chkbmp() const { return m_chkbmp; }
    void setChkbmp(int value) { assign(m_chkbmp, value, Setting::Chkbmp); }

    // The selected text of the pictures-per-page list: "2", "6", "12", or empty.
    const std::string& perpage() const { return m_perpage; }
    void setPerpage(std::string value) { assign(m_perpage, std::move(value), Setting::Perpage); }

    const std::string& ptitle() const { return m_ptitle; }
    void setPtitle(std::string value) { assign(m_ptitle, std::move(value), Setting::Ptitle); }
    const std::string& prefix() const { return m_prefix; }
    void setPrefix(std::string value) { assign(m_prefix, std::move(value), Setting::Prefix); }

    int keepname() const { return m_keepname; }
    void setKeepname(int value) { assign(m_keepname, value, Setting::Keepname); }
    int accrej() const { return m_accrej; }
    void setAccrej(int value) { assign(m_accrej, value, Setting::Accrej); }
    int mancaption() const { return m_mancaption; }
    void setMancaption(int value) { assign(m_mancaption, value, Setting::Mancaption); }
    int reflink() const { return m_reflink; }
    // Every change of the box, by the user or the program, sets the hyperlink flag with it.
    void setReflink(int value);
    int resize() const { return m_resize; }
    void setResize(int value) { assign(m_resize, value, Setting::Resize); }

    // The project file selected in the project list; empty when none is.
    const std::string& exfile() const { return m_exfile; }
    void setExfile(std::string value) { assign(m_exfile, std::move(value), Setting::Exfile); }

    const std::string& bkgrnd() const { return m_bkgrnd; }
    void setBkgrnd(std::string value) { assign(m_bkgrnd, std::move(value), Setting::Bkgrnd); }
    const std::string& iscale() const { return m_iscale; }
    void setIscale(std::string value) { assign(m_iscale, std::move(value), Setting::Iscale); }

    // 1 while caption hyperlinks are wanted: follows reflink, but the hyperlink picker's
    // Cancel clears it alone, so that the next picture turns reflink off.
    int hyperlinkFlag() const { return m_hyperlinkFlag; }
    void setHyperlinkFlag(int value) { m_hyperlinkFlag = value; }

    // The text colour lives in the colour store; this is a shortcut to it.
    std::int32_t textColor() const { return m_colors.color(); }
    void setTextColor(std::int32_t value) { m_colors.setColor(value); }
    ColorStore& colorStore() { return m_colors; }

private:
    template <typename T> void assign(T& member, T value, Setting which) {
        if (member == value) {
            return;
        }
        member = std::move(value);
        notify(which);
    }
    void notify(Setting which);

    std::vector<Observer> m_observers;
    ColorStore m_colors;
    std::string m_sname;
    std::string m_dname;
    int m_chkjpg = 0;
    int m_chkgif = 0;
    int m_chkbmp = 0;
    std::string m_perpage;
    std::string m_ptitle;
    std::string m_prefix;
    int m_keepname = 0;
    int m_accrej = 0;
    int m_mancaption = 0;
    int m_reflink = 0;
    int m_resize = 0;
    int m_hyperlinkFlag = 0;
    std::string m_exfile;
    std::string m_bkgrnd;
    std::string m_iscale;
};

} // namespace vistrel
