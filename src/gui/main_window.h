#pragma once

#include "generation_settings.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTextBrowser;

namespace vistrel {

class AboutDialog;
class BackgroundPicker;
class ClickableLabel;
class DialogService;
class DriveList;
class FileList;
class FolderList;
class HyperlinkPicker;

// The program's one working window: every setting of a run lives in its controls (bound
// to the settings model), it starts a run, reopens projects, and shows help pages. During
// a run it turns into the progress display, and it never comes back from a run.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(GenerationSettings& settings, DialogService& dialogs, const QString& appFolder,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // What ends the program (default: leave the event loop) and what opens a finished site
    // in the desktop's browser (default: the desktop's URL handler). Tests replace them.
    void setEndProgram(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }
    void setOpenUrl(std::function<void(const QString&)> openUrl) { m_openUrl = std::move(openUrl); }

    // The help page the pane was last asked to show.
    const QString& helpPage() const { return m_helpPage; }

    int backgroundPickerState() const { return m_pickerState; }
    const QString& backgroundPickerPath() const { return m_pickerPath; }
    // The background's change reaction; the background picker calls it after Done.
    void bkgrndChange();

    // The "Generate Web Site" button.
    void startRun();
    // A click on a project in the project list.
    void reopenProject(const QString& name);

    HyperlinkPicker* hyperlinkPicker() const { return m_hyperlinkPicker; }
    BackgroundPicker* backgroundPicker() const { return m_backgroundPicker; }
    AboutDialog* aboutDialog() const;
    void openAbout();
    void openBackgroundPicker();

    // The run's view of the window.
    void hideSettingsControls();
    void hideHelpPane();
    void showProgressLine();
    void setProgressCount(int count);
    void setProgressNumber(int number);
    void showPreview(const QString& path);
    void setCaptionText(const QString& caption);
    void openResult(const QString& path);
    void endProgram();
    DialogService& dialogs() { return m_dialogs; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLeftHalf();
    void buildRightHalf();
    void buildAppearance();
    void buildRunDisplay();
    void connectControls();
    void startUp();

    void settingChanged(Setting which);
    void textEdited(QLineEdit* edit);
    void optionClicked(QCheckBox* box, bool checked);
    void showHelp(const QString& page);
    void chooseKind(QCheckBox* box, bool checked);
    void followDestination(const QString& folder);
    void loadSample(const QString& path);
    void chooseTile(const QString& path);
    void chooseColor();
    void scaleTextChanged();
    void sliderMoved(int position);
    QString checkBeforeRun() const;
    QString appPath(const char* name) const;

    GenerationSettings& m_settings;
    DialogService& m_dialogs;
    QString m_appFolder;
    std::function<void()> m_endProgram;
    std::function<void(const QString&)> m_openUrl;
    QString m_helpPage;
    int m_pickerState = 0;
    QString m_pickerPath;
    bool m_syncing = false;

    DriveList* m_drive1 = nullptr;
    FolderList* m_dir1 = nullptr;
    QLineEdit* m_sname = nullptr;
    DriveList* m_drive2 = nullptr;
    FolderList* m_dir2 = nullptr;
    QLineEdit* m_dname = nullptr;
    QCheckBox* m_chkjpg = nullptr;
    QCheckBox* m_chkgif = nullptr;
    QCheckBox* m_chkbmp = nullptr;
    QListWidget* m_perpage = nullptr;
    QLineEdit* m_ptitle = nullptr;
    QLineEdit* m_prefix = nullptr;
    QCheckBox* m_keepname = nullptr;
    QCheckBox* m_accrej = nullptr;
    QCheckBox* m_mancaption = nullptr;
    QCheckBox* m_reflink = nullptr;
    QCheckBox* m_resize = nullptr;
    FileList* m_exfile = nullptr;
    QTextBrowser* m_insthtml = nullptr;
    QSlider* m_slider = nullptr;
    QLineEdit* m_iscale = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLabel* m_samplep = nullptr;
    QLabel* m_sampleT = nullptr;
    QPushButton* m_fbrowse = nullptr;
    QLineEdit* m_bkgrnd = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_aboutButton = nullptr;
    QLabel* m_picscreen = nullptr;
    QLabel* m_screencaption = nullptr;
    QLabel* m_label8 = nullptr;
    QLabel* m_clab1 = nullptr;
    QLabel* m_label9 = nullptr;
    QLabel* m_clab2 = nullptr;
    QLabel* m_label10 = nullptr;
    std::map<QString, QWidget*> m_named;

    HyperlinkPicker* m_hyperlinkPicker = nullptr;
    BackgroundPicker* m_backgroundPicker = nullptr;
    QPointer<AboutDialog> m_about;
};

// The scale text for a slider position: position / 500 in the shortest decimal form.
QString scaleTextForPosition(int position);
// The slider position for a scale text; empty when the text is no number in 0 to 2.
std::optional<int> positionForScaleText(const QString& text);

} // namespace vistrel
