#pragma once

#include "gui_test_support.h"
#include "pickers/file_list.h"
#include "run/generation_settings.h"
#include "shell/control_names.h"
#include "shell/main_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

namespace vistrel::test {

namespace fs = std::filesystem;

// A main window on an application folder of its own, with scripted dialogs, whose end of
// the program and browser are only counted; the suites' helpers to drive it.
class WindowFixture : public QObject {
protected:
    std::unique_ptr<TempDir> m_dir;
    std::unique_ptr<GenerationSettings> m_settings;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    int m_ended = 0;
    QString m_opened;

    QString app(const QString& name = QString()) const {
        const QString folder = QString::fromStdString(m_dir->str("app"));
        return name.isEmpty() ? folder : folder + '/' + name;
    }
    template <typename T> T* child(const char* name) const {
        T* found = m_window->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no control named %s", name);
        }
        return found;
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Presses "Generate Web Site" and waits until the run's thread is over.
    void generate() {
        click(child<QPushButton>(controls::kGenerate));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), 20000);
    }
    void clickListItem(QListWidget* list, const QString& text) {
        const auto items = list->findItems(text, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
    }
    static bool near(const QColor& actual, const QColor& expected) {
        return std::abs(actual.red() - expected.red()) < 8 &&
               std::abs(actual.green() - expected.green()) < 8 &&
               std::abs(actual.blue() - expected.blue()) < 8;
    }
    QColor samplePixel() const {
        return child<QLabel>(controls::kSample)->pixmap().toImage().pixelColor(1, 1);
    }
    // Reopens a one-picture project PREFIX.pdx of the default destination whose options file
    // holds options.
    void reopenProjectWithOptions(const std::string& prefix, const std::string& options) {
        const std::string site = m_dir->str("app/testweb");
        test::writeFile(m_dir->path() / "app" / "testweb" / (prefix + ".pdx"),
                        "1,\"" + prefix + "0001.jpg\",\"/pics\",\"" + site + "\",0,0,\"2\",\"" +
                            prefix + "\",\"T\",\"c\",\"image2.jpg\",0,\"\"\r\n");
        test::writeFile(m_dir->path() / "app" / "testweb" / (prefix + ".options"), options);
        child<FileList>(controls::kProjectList)->refresh();
        click(child<QCheckBox>(controls::kModifyExisting));
        clickListItem(child<FileList>(controls::kProjectList),
                      QString::fromStdString(prefix + ".pdx"));
    }
    QString helpName() const { return QFileInfo(m_window->helpPane().currentPage()).fileName(); }
    // The window and everything it was made on, in the order they depend on each other.
    void discardWindow() {
        m_window.reset();
        m_dialogs.reset();
        m_settings.reset();
        m_dir.reset();
    }
    void makeWindow(int samplePictures = 3) {
        m_dir = std::make_unique<TempDir>();
        makeGuiAppFolder(m_dir->path() / "app", samplePictures);
        m_settings = std::make_unique<GenerationSettings>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_window = std::make_unique<MainWindow>(*m_settings, *m_dialogs, app());
        m_window->setEndProgram([this] { ++m_ended; });
        m_window->setOpenUrl([this](const QString& path) { m_opened = path; });
        m_window->show();
        m_ended = 0;
        m_opened.clear();
    }
};

} // namespace vistrel::test
