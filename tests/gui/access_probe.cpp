#include "access_probe.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QMap>
#include <QWidget>

namespace vistrel::test {

namespace {

// What a screen reader on this desktop says a control is: a combo box's own name is the
// value it holds, so there it is named by the labels that are its buddies.
QString spokenName(QAccessibleInterface* node) {
    if (node->role() != QAccessible::ComboBox) {
        return node->text(QAccessible::Name).trimmed();
    }
    QStringList labels;
    for (const auto& [label, relation] : node->relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name).trimmed();
    }
    return labels.join(' ').trimmed();
}

void walk(QAccessibleInterface* node, QMap<QString, QString>& names, QStringList& problems) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr) {
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(child->object());
        const QAccessible::State state = child->state();
        // Items inside lists are the lists' own business: their names are their texts.
        if (widget != nullptr && !state.invisible) {
            const QString who = widget->objectName();
            const QString name = spokenName(child);
            const QAccessible::Role role = child->role();
            const bool textOrPicture =
                role == QAccessible::StaticText || role == QAccessible::Graphic;
            if (state.focusable && name.isEmpty()) {
                problems << who + " has no name";
            }
            if (state.focusable && !name.isEmpty()) {
                if (names.contains(name)) {
                    problems << who + " has the name of " + names[name] + ": " + name;
                }
                names.insert(name, who);
            }
            // A label reached by Tab is there to be clicked.
            if (qobject_cast<QLabel*>(widget) != nullptr && state.focusable && textOrPicture) {
                problems << who + " is clicked but not a button";
            }
            walk(child, names, problems);
        }
    }
}

} // namespace

QStringList accessProblems(QWidget& window) {
    QStringList problems;
    QMap<QString, QString> names;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    if (root == nullptr) {
        return {"no accessibility interface"};
    }
    walk(root, names, problems);
    return problems;
}

} // namespace vistrel::test
