#pragma once
// Finds the captions a window cuts off: a label, button, check box, radio button, combo box or
// group box whose text needs more room than the control has, and a control that runs past the
// edge of the widget that holds it. Hidden controls are left out, and so are the controls
// inside a hidden one.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <string>
#include <vector>

namespace tessaryn::test {

inline std::string NameOf(const QWidget *widget)
{
    const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    return name.toStdString();
}

// One line per clipped caption or misplaced control, naming it; empty when all fit.
inline std::vector<std::string> ClippedCaptions(const QWidget *window)
{
    std::vector<std::string> found;
    const auto children = window->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        if (w->isHidden() || !w->isVisibleTo(window) || w->isWindow())
            continue;
        const QWidget *parent = w->parentWidget();
        if (parent != nullptr && !parent->rect().contains(w->geometry()) && w->width() > 0 && w->height() > 0 &&
            parent->inherits("QAbstractScrollArea") == false && w->objectName() != "qt_scrollarea_viewport")
            found.push_back(NameOf(w) + " runs past the edge of " + NameOf(parent));
        QString text;
        int need = 0;
        if (const auto *label = qobject_cast<const QLabel *>(w); label && !label->wordWrap() && label->pixmap().isNull()) {
            text = label->text();
            need = label->sizeHint().width();
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (button->inherits("QToolButton") || button->objectName().startsWith("qt_"))
                continue;
            text = button->text();
            if (button->inherits("QPushButton")) {
                // A push button's own size hint has a minimum width; what counts is the text and icon.
                QString shown = text;
                shown.remove('&');
                need = button->fontMetrics().horizontalAdvance(shown) + 6 +
                       (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            } else {
                need = button->sizeHint().width();
            }
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w); combo && !combo->isEditable()) {
            for (int i = 0; i < combo->count(); ++i)
                text += combo->itemText(i) + " ";
            need = combo->sizeHint().width();
        } else if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            option.lineWidth = 1;
            const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            text = group->title();
            need = label.right() + 1 + 4;
        } else {
            continue;
        }
        if (!text.trimmed().isEmpty() && need > w->width())
            found.push_back(NameOf(w) + " \"" + text.trimmed().toStdString() + "\" needs " + std::to_string(need) +
                            " px, has " + std::to_string(w->width()));
    }
    return found;
}

} // namespace tessaryn::test
