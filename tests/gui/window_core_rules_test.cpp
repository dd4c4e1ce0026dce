// The window's choices as the core has them: every picture kind the core takes is offered
// once, those that wait for web-ready copies are greyed with the core's reason, and the
// layouts and orders are the core's lists.

#include "common/choice_words.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>
#include <set>

namespace vistrel {

// Checks that the window's picture-kind, layout and order choices match the core's word lists.
// offeredKinds reads every kind the window offers from three check boxes and from the rows of a
// combo list after its first. For each kind it records whether the control takes input and what
// its tooltip says. The first test compares those kinds with kKindWords as multisets, with
// web-ready off and then on. It also checks that each kind is greyed, with a tooltip starting with
// the core's reason, exactly when needsWebReady says it needs web-ready copies and they are off.
// The second test compares the per-page list and the order combo with the labels in kLayoutWords
// and kOrderWords.
class WindowCoreRulesTest : public test::WindowFixture {
    Q_OBJECT

    struct OfferedKind {
        // The kind as the control stands for it, whether the control takes input, and its tooltip,
        // read the same way for boxes and list rows.
        ImageKind kind;
        bool enabled;
        QString tip;
    };

    // The three boxes, then the list's kinds (its first entry stands for the boxes).
    std::vector<OfferedKind> offeredKinds() const {
        std::vector<OfferedKind> offered;
        const std::pair<const char*, ImageKind> boxes[] = {{controls::kJpgBox, ImageKind::Jpg},
                                                           {controls::kGifBox, ImageKind::Gif},
                                                           {controls::kBmpBox, ImageKind::Bmp}};
        // The boxes come first, in the fixed order Jpg, Gif, Bmp; child stops the whole run with
        // qFatal if a control name is not found.
        for (const auto& [name, kind] : boxes) {
            const auto* box = child<QCheckBox>(name);
            offered.push_back({kind, box->isEnabled(), box->toolTip()});
        }
        auto* list = child<QComboBox>(controls::kMoreKinds);
        // The enabled state and tooltip of each row are kept on the items of the list's
        // QStandardItemModel, not on the combo box itself.
        const auto* model = qobject_cast<QStandardItemModel*>(list->model());
        // Row 0 is skipped because it stands for the boxes, so a list of 5 rows adds 4 kinds, each
        // cast from the int stored as the row's item data.
        for (int row = 1; row < list->count(); ++row) {
            offered.push_back({static_cast<ImageKind>(list->itemData(row).toInt()),
                               model->item(row)->isEnabled(), model->item(row)->toolTip()});
        }
        return offered;
    }

    // Every row's text in display order, row 0 included, unlike offeredKinds.
    static QStringList labels(QComboBox* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) {
            texts << list->itemText(row);
        }
        return texts;
    }

private slots:
    // Each test slot gets a new window on a new temporary application folder, and cleanup tears
    // them down again.
    void init() { makeWindow(); }
    void cleanup() { discardWindow(); }

    void everyKindIsOfferedOnceAndWaitsForWebReadyAsTheCoreSays() {
        // Both settings are tried so that a kind needing web-ready copies is seen once greyed and
        // once enabled.
        for (const bool webReady : {false, true}) {
            m_settings->setWebReady(webReady);
            // A multiset rather than a set, so a kind offered twice makes the comparison below
            // fail.
            std::multiset<ImageKind> kinds;
            for (const OfferedKind& offered : offeredKinds()) {
                const std::string label = imageKindLabel(offered.kind);
                // With webReady true no kind waits, so every control must be enabled and no
                // tooltip may start with the reason.
                const bool waits = needsWebReady(offered.kind) && !webReady;
                kinds.insert(offered.kind);
                QVERIFY2(offered.enabled == !waits, label.c_str());
                // The tip must begin with the core's reason for this kind's label exactly when the
                // kind waits.
                QVERIFY2(offered.tip.startsWith(
                             QString::fromStdString(webReadyOnlyReason(label))) == waits,
                         qPrintable(offered.tip));
            }
            std::multiset<ImageKind> known;
            for (const ChoiceWord<ImageKind>& choice : kKindWords) {
                known.insert(choice.value);
            }
            // Equal multisets mean every known kind is offered as often as it is listed, with none
            // missing and none extra.
            QVERIFY(kinds == known);
        }
    }

    void theLayoutsAndOrdersAreTheCoresLists() {
        QStringList layouts;
        // The per-page layouts are rows of a QListWidget, and all of them are compared, with no
        // row standing for anything else.
        const auto* perPage = child<QListWidget>(controls::kPicturesPerPage);
        for (int row = 0; row < perPage->count(); ++row) {
            layouts << perPage->item(row)->text();
        }
        QStringList orders;
        for (const ChoiceWord<PictureOrder>& order : kOrderWords) {
            orders << order.label;
        }
        QStringList expected;
        for (const ChoiceWord<PageLayout>& layout : kLayoutWords) {
            expected << layout.label;
        }
        QCOMPARE(layouts, expected);
        // The order combo's texts, row 0 included, must equal kOrderWords' labels in the same
        // order.
        QCOMPARE(labels(child<QComboBox>(controls::kOrder)), orders);
    }
};

} // namespace vistrel

QTEST_MAIN(vistrel::WindowCoreRulesTest)
#include "window_core_rules_test.moc"
