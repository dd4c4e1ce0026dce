#pragma once

#include "run/generation_settings.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace vistrel {

class BackgroundPanel;
class HelpPane;
class MainWindowForm;

// Ties each setting of the model to its controls both ways: a change of the model, by
// whomever, shows in the controls, and the user's edits go into the model. The controls'
// own echo of a shown value never goes back.
class SettingsBinding : public QObject {
    Q_OBJECT

public:
    SettingsBinding(GenerationSettings& settings, const MainWindowForm& form,
                    BackgroundPanel& background, HelpPane& help);

    // Shows every value the model holds now, whether or not it ever changed.
    void showAll();
    // While a run goes on its own thread, the model's changes (made on that thread) do not
    // reach the controls, which are put away until the program ends; a run that hands the
    // window back is followed by showAll().
    void setRunning(bool running) { m_running = running; }

private:
    // One setting's binding: how its value shows, and what follows a change of it once the
    // controls show it. Reading the controls back is connected as the entry is made.
    struct Entry {
        std::function<void()> show;
        std::function<void()> follow;
    };

    void settingChanged(Setting which);
    // The user's edit of a text box goes into the model through the box's writer.
    void textEdited(const QString& text);
    // The project list shows the destination's projects.
    void followDestination();

    // Conversion reads the edit's text as the value (fromText) and shows a value (toText).
    template <typename Conversion, typename Get, typename Set>
    void bindText(Setting which, QLineEdit* edit, Get get, Set set,
                  std::function<void()> follow = {});
    void bindChoice(Setting which, QCheckBox* box, Choice (GenerationSettings::*get)() const,
                    void (GenerationSettings::*set)(Choice), const char* helpPage);
    void bindPictureKind();
    void bindPicturesPerPage();
    void bindScale();

    GenerationSettings& m_settings;
    const MainWindowForm& m_form;
    BackgroundPanel& m_background;
    HelpPane& m_help;
    std::map<Setting, Entry> m_entries;
    std::map<const QObject*, std::function<void(const QString&)>> m_writers;
    // True while a value is being shown: the controls' signals then are no edits.
    bool m_showing = false;
    std::atomic<bool> m_running = false;
};

// The scale text for a slider position: position / 500 in the shortest decimal form.
QString scaleTextForPosition(int position);
// The slider position for a scale text; empty when the text is no number in 0 to 2.
std::optional<int> positionForScaleText(const QString& text);

} // namespace vistrel
