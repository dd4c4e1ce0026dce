#pragma once

#include <QComboBox>

namespace vistrel {

// The mounted file systems by their root folders; shows the one that holds a given folder.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // Selects the drive holding folder, without telling anyone.
    void showDriveOf(const QString& folder);

signals:
    // The user chose a drive that can be opened.
    void driveChosen(const QString& root);

private:
    void fill();
    void choose(int index);

    int m_shown = -1;
};

} // namespace vistrel
