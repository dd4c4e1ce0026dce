// The window as it reads at the desktop's font and at a larger one: every text whole, every
// short list showing all its entries, and Tab going through the controls as they are read.

#include "fit_probe.h"
#include "settings/picture_options_row.h"
#include "settings/web_ready_dialog.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFont>

namespace vistrel {

class WindowLayoutTest : public test::WindowFixture {
    Q_OBJECT

    QFont m_desktopFont;

    // The application's font grown by factor, as a desktop set to larger text gives it.
    void useFontScaledBy(double factor) {
        QFont font = m_desktopFont;
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * factor);
        } else {
            font.setPixelSize(qRound(font.pixelSize() * factor));
        }
        QApplication::setFont(font);
    }
    void addFontScales() {
        QTest::addColumn<double>("fontScale");
        QTest::newRow("desktop font") << 1.0;
        QTest::newRow("desktop font x 1.25") << 1.25;
    }
    void activate() {
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

private slots:
    void initTestCase() { m_desktopFont = QApplication::font(); }
    void cleanup() {
        discardWindow();
        QApplication::setFont(m_desktopFont);
    }

    void everyTextAndListIsWhole_data() { addFontScales(); }
    void everyTextAndListIsWhole() {
        QFETCH(double, fontScale);
        useFontScaledBy(fontScale);
        makeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QStringList problems = test::clippedTexts(*m_window) + test::hiddenListEntries(*m_window);

        auto* dialog = m_window->findChild<WebReadyDialog*>(controls::kWebReadyDialog);
        dialog->showSettings();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        problems << test::clippedTexts(*dialog) << test::hiddenListEntries(*dialog);
        dialog->hide();

        // The run display, with its longest step and large counts.
        m_window->runStarted();
        for (const char* name : {controls::kProcessingLabel, controls::kPictureNumber,
                                 controls::kOfLabel, controls::kPictureCount}) {
            child<QLabel>(name)->show();
        }
        child<QLabel>(controls::kProcessingLabel)->setText("Making video clips");
        child<QLabel>(controls::kPictureNumber)->setText("1234");
        child<QLabel>(controls::kPictureCount)->setText("1234");
        problems << test::clippedTexts(*m_window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void tabFollowsTheReadingOrder_data() { addFontScales(); }
    void tabFollowsTheReadingOrder() {
        QFETCH(double, fontScale);
        useFontScaledBy(fontScale);
        makeWindow();
        activate();
        // Rows from the top, and within a row from the left; controls whose tops are less
        // than half a line apart share a row.
        const int sameRow = m_window->fontMetrics().height() / 2;
        const auto before = [sameRow](const QWidget* later, const QWidget* earlier) {
            const QPoint a = later->pos();
            const QPoint b = earlier->pos();
            return a.y() < b.y() - sameRow || (std::abs(a.y() - b.y()) <= sameRow && a.x() < b.x());
        };
        QWidget* first = child<QWidget>(controls::kSourceDrive);
        first->setFocus();
        QList<QWidget*> reached{first};
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first) {
                break;
            }
            reached << QApplication::focusWidget();
        }
        QCOMPARE(QApplication::focusWidget(), first);
        QStringList backwards;
        for (qsizetype i = 1; i < reached.size(); ++i) {
            if (before(reached[i], reached[i - 1])) {
                const auto where = [](const QWidget* w) {
                    return QString("%1 (%2,%3)").arg(w->objectName()).arg(w->x()).arg(w->y());
                };
                backwards << where(reached[i - 1]) + " -> " + where(reached[i]);
            }
        }
        QVERIFY2(backwards.isEmpty(), qPrintable(backwards.join('\n')));
        // Shift+Tab goes the same way back.
        for (qsizetype i = reached.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), reached[i]);
        }
        // Every control that takes the focus by Tab is on the way.
        for (QWidget* control :
             m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control->isVisible() && control->isEnabled() && !control->isWindow() &&
                (control->focusPolicy() & Qt::TabFocus)) {
                QVERIFY2(reached.contains(control), qPrintable(control->objectName()));
            }
        }
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowLayoutTest)
#include "window_layout_test.moc"
