#pragma once

#include <QListWidget>

namespace vistrel {

// The files of one folder that match a wildcard, in the listing order of the whole system.
// A click, or Space or Enter on the highlighted file, chooses a file; typing jumps to a name.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    // A folder that does not exist shows nothing until it does.
    void setFolder(const QString& folder);
    void setPattern(const QString& pattern);
    void refresh();

signals:
    void fileClicked(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_folder;
    QString m_pattern = QStringLiteral("*");
};

} // namespace vistrel
