#include "platform/accessible_names.h"

#include "data/locale_format.h"
#include "platform/ansi_qstring.h"
#include "platform/qt_dates.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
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

// The label that names `field`: its buddy, else the nearest label of its panel with no buddy
// whose text ends at most a few pixels right of the field's left edge on the field's line, else
// one that ends just above the field and starts over it.
QLabel *LabelOf(const QWidget &field)
{
    const QWidget *panel = field.parentWidget();
    if (panel == nullptr)
        return nullptr;
    const QRect box = field.geometry();
    QLabel *best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (QLabel *label : panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const QString text = Caption(label->text());
        if (label->buddy() == &field && !text.isEmpty())
            return label;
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
            best = label;
        }
    }
    return best;
}

constexpr const char *kDecoration = "tessaryn_decoration";

QAccessibleInterface *MakeDecorationAccessible(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget == nullptr || !widget->property(kDecoration).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Client);
}

} // namespace

void NameControlsFromCaptions(QWidget &window)
{
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (w->objectName().startsWith("qt_"))
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            QString name = Caption(button->text());
            if (name.isEmpty())
                name = Caption(button->toolTip());
            if (w->accessibleName().isEmpty() && !name.isEmpty())
                w->setAccessibleName(name);
        } else if (IsField(w)) {
            // A screen reader finds a field's label through the label's buddy (on Linux it names
            // a chooser by its value and says the label from there). A field named by hand is
            // linked to a label whose caption begins its name ("Duration" for "Duration hours").
            if (QLabel *label = LabelOf(*w)) {
                const QString caption = Caption(label->text());
                if (w->accessibleName().isEmpty())
                    w->setAccessibleName(caption);
                if (w->accessibleName().startsWith(caption, Qt::CaseInsensitive))
                    label->setBuddy(w);
            }
        }
        // The line an editable chooser types into is read as the chooser itself.
        if (auto *combo = qobject_cast<QComboBox *>(w); combo != nullptr && combo->lineEdit() != nullptr &&
                                                         combo->lineEdit()->accessibleName().isEmpty())
            combo->lineEdit()->setAccessibleName(combo->accessibleName());
    }
}

void Describe(QWidget &control, const QString &name, const QString &description)
{
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
}

QString SpokenDate(const LocaleFormat &locale, const QDate &date)
{
    return FromAnsi(locale.FormatDate("dddd d mmmm yyyy", ToYmd(date)));
}

void MarkAsDecoration(QWidget &frame)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(MakeDecorationAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    frame.setProperty(kDecoration, true);
}

} // namespace tessaryn::platform
