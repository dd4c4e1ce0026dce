#pragma once

#include "common/run_host.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace vistrel {

class HyperlinkPicker;

// Every modal question, prompt and picker of the window goes through this one service, so
// that tests can answer them without real dialogs.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text, const QString& title) = 0;
    // OK alone.
    virtual void showMessage(QWidget* parent, const QString& text, const QString& title) = 0;
    // The answer; empty for Cancel.
    virtual QString promptText(QWidget* parent, const TextPrompt& prompt) = 0;
    // The confirmed colour as a text-colour value; empty for Cancel.
    virtual std::optional<std::int32_t> chooseColor(QWidget* parent, std::int32_t current) = 0;
    // The chosen folder's full path, starting in start; empty for Cancel.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    // Shows the picker modally until one of its buttons (or its frame) closes it.
    virtual PickerResult runHyperlinkPicker(HyperlinkPicker& picker) = 0;
};

// The real dialogs.
class QtDialogService : public DialogService {
public:
    bool askYesNo(QWidget* parent, const QString& text, const QString& title) override;
    void showMessage(QWidget* parent, const QString& text, const QString& title) override;
    QString promptText(QWidget* parent, const TextPrompt& prompt) override;
    std::optional<std::int32_t> chooseColor(QWidget* parent, std::int32_t current) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    PickerResult runHyperlinkPicker(HyperlinkPicker& picker) override;
};

// A text colour value (red in the low byte) and the QColor it stands for.
QColor colorFromValue(std::int32_t value);
std::int32_t valueFromColor(const QColor& color);

} // namespace vistrel
