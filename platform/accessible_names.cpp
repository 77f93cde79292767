#include "platform/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <limits>

namespace tessaryn::platform {
namespace {

QString Caption(QString text)
{
    // "&&" shows one ampersand; a single '&' only marks the shortcut.
    text.replace("&&", QChar(0xE000)).remove('&').replace(QChar(0xE000), "&");
    return text.simplified();
}

bool IsField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) != nullptr || qobject_cast<const QAbstractSpinBox *>(w) != nullptr ||
           qobject_cast<const QComboBox *>(w) != nullptr || qobject_cast<const QAbstractItemView *>(w) != nullptr ||
           qobject_cast<const QPlainTextEdit *>(w) != nullptr || qobject_cast<const QTextEdit *>(w) != nullptr;
}

// The caption of the label that names `field`: its buddy, else the nearest label of its panel
// whose text ends at most a few pixels right of the field's left edge on the field's line, else
// one that ends just above the field and starts over it.
QString LabelCaption(const QWidget &field)
{
    const QWidget *panel = field.parentWidget();
    if (panel == nullptr)
        return {};
    const QRect box = field.geometry();
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QLabel *label : panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const QString text = Caption(label->text());
        if (label->buddy() == &field && !text.isEmpty())
            return text;
        if (text.isEmpty() || label->buddy() != nullptr)
            continue;
        const QRect l = label->geometry();
        const int textRight = l.left() + label->fontMetrics().horizontalAdvance(label->text());
        const bool sameLine = l.top() < box.bottom() && l.bottom() > box.top();
        const bool beside = sameLine && textRight <= box.left() + 4 && box.left() - textRight < 120;
        const bool above = l.bottom() <= box.top() + 2 && box.top() - l.bottom() < 18 && l.left() >= box.left() - 4 &&
                           l.left() < box.right();
        const int distance = beside ? box.left() - textRight : above ? box.top() - l.bottom() : -1;
        if (distance >= -4 && (beside || above) && distance < bestDistance) {
            bestDistance = distance;
            best = text;
        }
    }
    return best;
}

} // namespace

void NameControlsFromCaptions(QWidget &window)
{
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->accessibleName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        QString name;
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            name = Caption(button->text());
            if (name.isEmpty())
                name = Caption(button->toolTip());
        } else if (IsField(w)) {
            name = LabelCaption(*w);
        }
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
}

void Describe(QWidget &control, const QString &name, const QString &description)
{
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
}

} // namespace tessaryn::platform
