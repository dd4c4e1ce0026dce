#pragma once

#include <QListWidget>

namespace vistrel {

// The files of one folder that match a wildcard, in the listing order of the whole system.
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

private:
    QString m_folder;
    QString m_pattern = QStringLiteral("*");
};

} // namespace vistrel
