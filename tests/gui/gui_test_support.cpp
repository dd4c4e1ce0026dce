/*
 * Test doubles and fixtures for the GUI tests. ScriptedDialogs stands in for the dialog service:
 * it logs every question, message, prompt, colour and folder request and answers from queues that
 * fall back to a default once they are empty. savePicture and makeGuiAppFolder build an
 * application folder on disk from solid-colour pictures, short HTML pages, a sample folder and the
 * shipped themes.
 */
#include "gui_test_support.h"

#include "pickers/hyperlink_picker.h"

#include <QImage>
#include <stdexcept>

namespace vistrel::test {

bool ScriptedDialogs::askYesNo(QWidget*, const QString& text, const QString& title) {
    questions.push_back({text, title});
    // The reply comes from the answer function, given the question's text; by default every
    // question gets yes.
    return answer(text);
}

void ScriptedDialogs::showMessage(QWidget*, const QString& text, const QString& title) {
    messages.push_back({text, title});
}

QString ScriptedDialogs::promptText(QWidget*, const TextPrompt& prompt) {
    prompts.push_back(prompt);
    if (promptAnswers.empty()) {
        // Once the queue is empty the prompt's own default text is returned, as if accepted
        // unchanged.
        return QString::fromStdString(prompt.defaultText);
    }
    QString reply = promptAnswers.front();
    promptAnswers.pop_front();
    return reply;
}

std::optional<std::int32_t> ScriptedDialogs::chooseColor(QWidget*, std::int32_t current) {
    colorsOffered.push_back(current);
    if (colors.empty()) {
        // No colours left reads as a cancelled colour dialog; a queued nullopt does the same for
        // one turn.
        return std::nullopt;
    }
    auto chosen = colors.front();
    colors.pop_front();
    return chosen;
}

QString ScriptedDialogs::chooseFolder(QWidget*, const QString&, const QString& start) {
    foldersOffered.push_back(start);
    if (folders.empty()) {
        return {};
    }
    QString chosen = folders.front();
    folders.pop_front();
    return chosen;
}

PickerResult ScriptedDialogs::runHyperlinkPicker(HyperlinkPicker& picker) {
    ++pickerShown;
    // The script runs after beginShowing; with no script the result is read at once.
    picker.beginShowing();
    if (pickerScript) {
        pickerScript(picker);
    }
    return picker.result();
}

void savePicture(const std::filesystem::path& path, const QColor& color, int width, int height) {
    // The parent folders are made first; a failed save throws with the path.
    std::filesystem::create_directories(path.parent_path());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    // Qt writes no GIF: such files hold a PNG, which readers recognise by its content.
    const bool gif = path.extension() == ".gif";
    if (!image.save(QString::fromStdString(path.string()), gif ? "PNG" : nullptr)) {
        throw std::runtime_error("cannot save " + path.string());
    }
}

void makeGuiAppFolder(const std::filesystem::path& folder, int samplePictures) {
    savePicture(folder / "p2hprev.gif", Qt::yellow, 35, 35);
    savePicture(folder / "p2hnext.gif", Qt::yellow, 35, 35);
    savePicture(folder / "homebutt.gif", Qt::yellow, 70, 35);
    savePicture(folder / "image2.jpg", QColor(240, 235, 220), 64, 64);
    savePicture(folder / "cloth044.jpg", QColor(230, 210, 180), 64, 64);
    savePicture(folder / "marb017.jpg", QColor(90, 50, 30), 64, 64);
    savePicture(folder / "natfl004.jpg", QColor(40, 120, 40), 64, 64);
    savePicture(folder / "paper006.gif", QColor(60, 90, 200), 64, 64);
    for (const char* page : {"instruct", "sdir", "ddir", "keepname", "accrej", "hylink", "resize",
                             "perpage", "prefix", "title", "bkgrnd", "scaler", "mancaption"}) {
        writeFile(folder / (std::string(page) + ".html"), std::string("<h1>") + page + "</h1>");
    }
    for (int i = 1; i <= samplePictures; ++i) {
        // The hue steps by 40 degrees and wraps at 360, so sample 9 has hue 0 and sample 10
        // repeats sample 1's colour.
        savePicture(folder / "sample images" / ("sample" + std::to_string(i) + ".jpg"),
                    QColor::fromHsv(i * 40 % 360, 200, 200));
    }
    std::filesystem::create_directories(folder / "testweb");
    std::filesystem::copy(shippedDataFolder() / "themes", folder / "themes",
                          std::filesystem::copy_options::recursive);
}

} // namespace vistrel::test
