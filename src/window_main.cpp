// The window's entry, built as a module that the executable loads only when it opens the
// window, so that batch runs start without loading Qt.

#include "pickers/dialog_service.h"
#include "run/generation_settings.h"
#include "shell/main_window.h"
#include "window_entry.h"

#include <QApplication>
#include <QTimer>
#include <type_traits>

// Named as kWindowEntryName says; checked against WindowEntry below.
extern "C" __attribute__((visibility("default"))) int vistrelRunWindow(int argc, char** argv,
                                                                       const char* appFolder) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vistrel");
    vistrel::GenerationSettings settings;
    vistrel::QtDialogService dialogs;
    vistrel::MainWindow window(settings, dialogs, QString::fromUtf8(appFolder));
    window.show();
    // The bench times whole window runs: the window then presses "Generate Web Site" itself,
    // and ends after the run as always.
    if (qEnvironmentVariableIsSet("VISTREL_GENERATE_ON_START")) {
        QTimer::singleShot(0, &window, &vistrel::MainWindow::startRun);
    }
    return QApplication::exec();
}

static_assert(std::is_same_v<decltype(&vistrelRunWindow), vistrel::WindowEntry>);
