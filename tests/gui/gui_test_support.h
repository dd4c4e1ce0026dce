#pragma once

#include "pickers/dialog_service.h"
#include "test_support.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace vistrel::test {

// Answers the window's dialogs from a script and records what was asked.
class ScriptedDialogs : public DialogService {
public:
    std::function<bool(const QString& text)> answer = [](const QString&) { return true; };
    std::deque<QString> promptAnswers;
    std::deque<std::optional<std::int32_t>> colors;
    std::vector<std::int32_t> colorsOffered;
    // The folders chosen in turn; Cancel once they run out.
    std::deque<QString> folders;
    std::vector<QString> foldersOffered;
    // Drives the real picker without a modal loop; default: Done without a click.
    std::function<void(HyperlinkPicker&)> pickerScript;

    struct Message {
        QString text;
        QString title;
    };
    std::vector<Message> questions;
    std::vector<Message> messages;
    std::vector<TextPrompt> prompts;
    int pickerShown = 0;

    bool askYesNo(QWidget* parent, const QString& text, const QString& title) override;
    void showMessage(QWidget* parent, const QString& text, const QString& title) override;
    QString promptText(QWidget* parent, const TextPrompt& prompt) override;
    std::optional<std::int32_t> chooseColor(QWidget* parent, std::int32_t current) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    PickerResult runHyperlinkPicker(HyperlinkPicker& picker) override;
};

// An application folder with real pictures for the navigation images, backgrounds and
// samples, the help pages as short stand-ins, the shipped themes, and an empty default
// destination.
void makeGuiAppFolder(const std::filesystem::path& folder, int samplePictures);

// Saves a small picture of the given colour (the format follows the file's extension).
void savePicture(const std::filesystem::path& path, const QColor& color, int width = 40,
                 int height = 30);

} // namespace vistrel::test
