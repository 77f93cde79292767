#include "platform/accessible_names.h"

#include "data/locale_format.h"
#include "platform/ansi_qstring.h"
#include "platform/qt_dates.h"
#include "platform/shown_text_accessible.h"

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
#include <memory>
#include <utility>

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

// Qt names a chooser by the item it shows on Linux and leaves its label to a relation, and a
// screen reader finds no text in it to say when the item changes. Here a chooser is named by its
// label (its accessible name, else its buddy's caption, else the item itself), and the item is
// its value and its text, so a reader says "Show Date as combo box Automatic" and the new item
// when Up or Down changes it. An editable chooser's text is its line, a child of its own.
//
// A reader passes over a caret event at the place it last saw the caret, so the caret stands
// after the item, or at its start when an item as long as the one before it comes.
struct ChooserCaret {
    QString shown;
    int caret = 0;
};

class ChooserAccessible final : public QAccessibleWidget, public ShownTextInterface {
public:
    ChooserAccessible(QComboBox *combo, std::shared_ptr<const ChooserCaret> caret)
        : QAccessibleWidget(combo, QAccessible::ComboBox), caret_(std::move(caret))
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return ShownText();
        const QString text = QAccessibleWidget::text(t);
        return t == QAccessible::Name && text.isEmpty() ? ShownText() : text;
    }
    using ShownTextInterface::text;
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Combo()->view()->isVisible();
        s.editable = Combo()->isEditable();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && !Combo()->isEditable())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->isEditable())
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child == nullptr)
            return -1;
        if (child->object() == Combo()->view())
            return 0;
        if (Combo()->isEditable() && child->object() == Combo()->lineEdit())
            return 1;
        return -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }

protected:
    QString ShownText() const override
    {
        return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
    }
    QWidget *TextWidget() const override { return Combo(); }
    QLineEdit *Line() const override { return nullptr; }
    int cursorPosition() const override { return std::min(caret_->caret, characterCount()); }

private:
    QComboBox *Combo() const { return static_cast<QComboBox *>(widget()); }
    std::shared_ptr<const ChooserCaret> caret_;
};

QAccessibleInterface *MakeChooserAccessible(const QString &className, QObject *object)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    if (className != QLatin1String("QComboBox") || combo == nullptr)
        return nullptr;
    // The item a reader is told of when it changes; an editable chooser's line tells its own.
    auto caret = std::make_shared<ChooserCaret>(ChooserCaret{combo->currentText(), 0});
    caret->caret = static_cast<int>(caret->shown.size());
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo, caret](const QString &now) {
        const QString before = std::exchange(caret->shown, now);
        const int end = static_cast<int>(now.size());
        caret->caret = caret->caret == end ? 0 : end;
        if (!combo->isEditable() && before != now)
            AnnounceShownTextChange(combo, before, now, caret->caret);
    });
    return new ChooserAccessible(combo, caret);
}

void InstallChooserAccessible()
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(MakeChooserAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

} // namespace

void NameByLabel(QLabel &label, QWidget &control)
{
    InstallChooserAccessible();
    label.setBuddy(&control);
    const QString caption = Caption(label.text());
    if (!caption.isEmpty())
        control.setAccessibleName(caption);
}

void KeepMaskedCaretAtStart(QLineEdit &field)
{
    QObject::connect(&field, &QLineEdit::cursorPositionChanged, &field, [&field] {
        if (!field.hasFocus() && field.cursorPosition() != 0)
            field.setCursorPosition(0);
    });
    field.setCursorPosition(0);
}

void NameControlsFromCaptions(QWidget &window)
{
    InstallChooserAccessible();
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
