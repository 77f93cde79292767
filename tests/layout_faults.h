#pragma once
// What does not fit in a window as it is shown now: captions cut by their control, choosers and
// fields too narrow for their text, controls out of their parent or the window, controls on a
// group's frame, visible neighbours lying over each other. Every window test can ask it.

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimeEdit>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tessaryn::test {

// The width a control needs to show its caption (or its longest item or value) whole, by the
// font's own advance and the style's indicators and margins; 0 for a control without one.
inline int CaptionWidth(const QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    const QStyle *style = w->style();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text().isEmpty() ? 0 : fm.horizontalAdvance(label->text()) + 2 * label->margin() + 2 * label->frameWidth();
    if (qobject_cast<const QCheckBox *>(w) != nullptr || qobject_cast<const QRadioButton *>(w) != nullptr)
        return w->sizeHint().width();
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        // The common measure; some styles also give every captioned button a minimum width.
        const int contents = button->text().isEmpty() ? button->iconSize().width() : fm.horizontalAdvance(button->text());
        return contents + style->pixelMetric(QStyle::PM_ButtonMargin) + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
        // Where the style draws the title (with a blank after it), from the group's left edge.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel;
        return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group).right() + 1;
    }
    return 0;
}

// The width of the field in which a chooser, a spin box or a line edit shows its text, and the
// widest text it has to show there; the field is -1 for other controls.
inline std::pair<int, int> FieldAndText(const QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return {field.width() - 2, widest}; // the label is drawn one pixel in from each side
    }
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.frame = spin->hasFrame();
        option.subControls = QStyle::SC_SpinBoxEditField;
        option.buttonSymbols = spin->buttonSymbols();
        const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
        QString widest = spin->text();
        if (const auto *numbers = qobject_cast<const QSpinBox *>(w))
            widest = QString::number(numbers->maximum());
        return {field.width() - 4, fm.horizontalAdvance(widest)}; // the line edit's own margins
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        if (qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()) != nullptr || qobject_cast<const QComboBox *>(edit->parentWidget()) != nullptr)
            return {-1, 0}; // measured with its spin box or chooser
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QString shown = edit->inputMask().isEmpty() ? edit->text() : QString("00/00/0000").left(edit->displayText().size());
        return {edit->width() - 2 * frame - 4, fm.horizontalAdvance(shown)};
    }
    return {-1, 0};
}

// Where a control's caption, or the control itself, takes room in its parent.
inline QRect TakenRect(const QWidget *w)
{
    const int caption = CaptionWidth(w);
    if (caption == 0 || qobject_cast<const QGroupBox *>(w) != nullptr || qobject_cast<const QPushButton *>(w) != nullptr)
        return w->geometry();
    return QRect(w->pos(), QSize(caption, w->height()));
}

// What does not fit in the editor as it is shown now: captions cut by their control, controls
// out of their parent or the window, controls on a group's frame, visible neighbours on top of
// each other.
inline std::vector<std::string> LayoutFaults(const QWidget &window)
{
    std::vector<std::string> faults;
    auto fault = [&faults](const QWidget *w, const std::string &what) {
        faults.push_back(w->objectName().toStdString() + " \"" + [w] {
            if (const auto *l = qobject_cast<const QLabel *>(w)) return l->text().toStdString();
            if (const auto *b = qobject_cast<const QAbstractButton *>(w)) return b->text().toStdString();
            if (const auto *g = qobject_cast<const QGroupBox *>(w)) return g->title().toStdString();
            return std::string();
        }() + "\": " + what);
    };
    const QList<QWidget *> all = window.findChildren<QWidget *>();
    for (const QWidget *w : all) {
        // The parts Qt builds inside a chooser, spin box or list are not the window's to place.
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        if (w->window() != &window) // in a menu or a dialog of the window's own: a window of its own
            continue;
        const QRect box = w->geometry();
        if (const int caption = CaptionWidth(w); caption > box.width())
            fault(w, "needs " + std::to_string(caption) + " wide, is " + std::to_string(box.width()));
        if (const auto [field, text] = FieldAndText(w); field >= 0 && text > field)
            fault(w, "shows " + std::to_string(text) + " in a field of " + std::to_string(field));
        int height = 0; // what the control draws must be no taller than it
        if (const auto *label = qobject_cast<const QLabel *>(w); label != nullptr && !label->text().isEmpty())
            height = label->fontMetrics().tightBoundingRect(label->text()).height(); // the ink, as drawn
        else if (qobject_cast<const QCheckBox *>(w) != nullptr)
            height = std::max(w->fontMetrics().height(), w->style()->pixelMetric(QStyle::PM_IndicatorHeight));
        else if (qobject_cast<const QRadioButton *>(w) != nullptr)
            height = std::max(w->fontMetrics().height(), w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
        if (height > box.height())
            fault(w, "is lower than its text");
        const QWidget *parent = w->parentWidget();
        // A list may run on below what shows of it: its parent cuts off rows with nothing in them.
        const bool list = w->inherits("QAbstractItemView");
        if (!list && !parent->rect().contains(box))
            fault(w, "lies outside " + parent->objectName().toStdString());
        if (!list && !window.rect().contains(QRect(w->mapTo(&window, QPoint(0, 0)), box.size())))
            fault(w, "lies outside the window");
        // Inside a group, a control keeps to the room the style leaves within the frame and
        // under the title (the group's contents, as a layout would place it).
        if (const auto *group = qobject_cast<const QGroupBox *>(parent);
            group != nullptr && !list && !group->title().isEmpty() && !group->contentsRect().contains(box))
            fault(w, "reaches the frame of " + group->objectName().toStdString());
        // Visible neighbours do not lie over each other. The panels (plain widgets) are laid
        // over one another by design, as the picture and the frame under the controls are;
        // the controls of a panel are checked against each other inside it.
        auto stacked = [](const QWidget *c) {
            // Only the controls that show a caption or take input are held apart; panels,
            // frames, pictures and lists are laid over one another by design.
            const auto *label = qobject_cast<const QLabel *>(c);
            const bool control = (label != nullptr && !label->text().isEmpty() && label->pixmap().isNull()) ||
                                 qobject_cast<const QAbstractButton *>(c) != nullptr ||
                                 qobject_cast<const QComboBox *>(c) != nullptr ||
                                 qobject_cast<const QAbstractSpinBox *>(c) != nullptr ||
                                 qobject_cast<const QLineEdit *>(c) != nullptr || qobject_cast<const QGroupBox *>(c) != nullptr;
            return !control || c->objectName() == "pagePicture" || c->objectName() == "bevel";
        };
        if (!w->isVisibleTo(&window) || stacked(w))
            continue;
        for (const QWidget *other : all) {
            if (other == w || other->parentWidget() != parent || !other->isVisibleTo(&window) || stacked(other) ||
                other->objectName() < w->objectName())
                continue;
            if (TakenRect(w).intersects(TakenRect(other)))
                fault(w, "lies over " + other->objectName().toStdString());
        }
    }
    return faults;
}

} // namespace tessaryn::test
