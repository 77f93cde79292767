#include "app/alarm_window.h"

#include "data/ansi_text.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "platform/screen_placement.h"
#include "platform/bell_glyph.h"
#include "session/session.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tessaryn::app {

namespace {

constexpr int kClientWidth = 254;
constexpr int kClientHeight = 150;
constexpr int kLabelFontPixels = 13;
// The entry's text may take a smaller font to fit the window, down to this size.
constexpr int kSmallestTextPixels = 9;


QFont LabelFont(int pixels)
{
    QFont font("System");
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QLabel *WhiteLabel(const QString &text, const char *name, QWidget *parent, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    QPalette white = label->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
    return label;
}

QLabel *Bell(platform::BellSwing swing, const char *name, QWidget *parent)
{
    auto *bell = new QLabel(parent);
    bell->setObjectName(name);
    bell->setPixmap(platform::AlarmBellPicture(swing));
    bell->setGeometry(220, -1, 32, 32);
    bell->setAttribute(Qt::WA_TranslucentBackground);
    return bell;
}

} // namespace

AlarmWindow::AlarmWindow(session::Session &session, QWidget *parent)
    : QDialog(parent), session_(session), wait_([this] { exec(); })
{
    setObjectName("alarmWindow");
    setWindowTitle("Alarm");
    // A dialog frame with no close button; in front of other programs' windows while it rings.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowContextHelpButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(kClientWidth, kClientHeight);

    alarmPanel = new QFrame(this);
    alarmPanel->setObjectName("alarmPanel");
    alarmPanel->setGeometry(0, 0, kClientWidth, kClientHeight);
    alarmPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    platform::MarkAsDecoration(*alarmPanel);
    alarmPanel->setAutoFillBackground(true);
    QPalette red = alarmPanel->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    alarmPanel->setPalette(red);

    QFont heavy("Arial Black");
    heavy.setPixelSize(19);
    heavy.setWeight(QFont::Black);
    titleLabel = WhiteLabel("Alarm", "titleLabel", alarmPanel, heavy);
    titleLabel->adjustSize();
    titleLabel->move(4, 1);

    const QFont labelFont = LabelFont(kLabelFontPixels);
    const int lineHeight = QFontMetrics(labelFont).height();
    timeLabel = WhiteLabel(QString(), "timeLabel", alarmPanel, labelFont);
    timeLabel->setGeometry(4, 35, kClientWidth - 8, lineHeight);
    dateLabel = WhiteLabel(QString(), "dateLabel", alarmPanel, labelFont);
    dateLabel->setGeometry(4, 55, kClientWidth - 8, lineHeight);
    textLabel = WhiteLabel(QString(), "textLabel", alarmPanel, labelFont);
    textLabel->setGeometry(4, 75, kClientWidth - 8, lineHeight);

    firstBell = Bell(platform::BellSwing::Left, "firstBell", alarmPanel);
    secondBell = Bell(platform::BellSwing::Right, "secondBell", alarmPanel);
    secondBell->hide();

    cancelLabel = WhiteLabel("----------Cancel?----------", "cancelLabel", alarmPanel, labelFont);
    cancelLabel->setAlignment(Qt::AlignCenter);
    cancelLabel->adjustSize();
    cancelLabel->move(48, 96);

    auto button = [this](const char *text, const char *name, int left, void (AlarmWindow::*answer)()) {
        auto *b = new QPushButton(text, alarmPanel);
        b->setObjectName(name);
        b->setGeometry(left, 116, 60, 25);
        connect(b, &QPushButton::clicked, this, answer);
        return b;
    };
    yesButton = button("Yes", "yesButton", 15, &AlarmWindow::CancelAlarm);
    noButton = button("No", "noButton", 96, &AlarmWindow::LetAlarmRing);
    allButton = button("All", "allButton", 180, &AlarmWindow::SwitchAlarmsOff);

    connect(&session_, &session::Session::storeReplaced, this, [this] { notified_.clear(); });
    platform::NameControlsFromCaptions(*this);
    // The question the three answers answer, as a screen reader says it as the window opens and
    // with each button: one word between rows of dashes is a label a screen reader passes over,
    // and the dashes are only drawn.
    const QString question = cancelLabel->text().remove(u'-');
    cancelLabel->setAccessibleName(question);
    setAccessibleDescription(question);
    for (QPushButton *answer : {yesButton, noButton, allButton})
        answer->setAccessibleDescription(question);
}

void AlarmWindow::SetWaitForAnswer(std::function<void()> wait) { wait_ = std::move(wait); }

void AlarmWindow::ScanAlarms()
{
    if (scanning_)
        return;
    scanning_ = true;
    const platform::Moment now = session_.Clock().Now();
    tessaryn::ScanAlarms(session_.Store().Entries, now.Day, now.Minutes, session_.Locale(),
                         [this](const DueAlarm &alarm) {
                             emit ringing();
                             ShowAlarm(alarm);
                             if (notified_.insert({alarm.RecordIndex, alarm.Date}).second) {
                                 const DiaryEntry &entry = session_.Store().Entries[alarm.RecordIndex];
                                 const int minutes = alarm.Rings.Minutes;
                                 session_.Notifier().Notify(
                                     "Alarm", AnsiToUtf8(session_.Locale().ShortTime(minutes / 60, minutes % 60) +
                                                         "  " + entry.ItemText.str()));
                             }
                             answer_ = Answer::None;
                             wait_();
                             if (answer_ == Answer::None) // the wait ended without an answer
                                 LetAlarmRing();
                             return answer_ != Answer::All;
                         });
    scanning_ = false;
}

void AlarmWindow::ShowAlarm(const DueAlarm &alarm)
{
    ringingRecord_ = static_cast<int>(alarm.RecordIndex);
    timeLabel->setText(platform::FromAnsi(alarm.TimeLabel));
    dateLabel->setText(platform::FromAnsi(alarm.DateLabel));
    textLabel->setText(platform::FromAnsi(alarm.TextLabel));
    FitText();
    firstBell->show();
    secondBell->hide();
    // Each alarm starts on Yes, whichever answer the last one got: Enter then answers this one
    // alone, never "All" by a focus left over.
    yesButton->setDefault(true);
    yesButton->setFocus();
}

void AlarmWindow::FitText()
{
    // Fifty characters of a bold font are wider than the window; the text takes a smaller font
    // until it fits, and past the smallest it is cut at the window's edge, whole in the tip.
    const QString text = textLabel->text();
    int pixels = kLabelFontPixels;
    while (pixels > kSmallestTextPixels && QFontMetrics(LabelFont(pixels)).horizontalAdvance(text) > textLabel->width())
        --pixels;
    textLabel->setFont(LabelFont(pixels));
    textLabel->setToolTip(QFontMetrics(LabelFont(pixels)).horizontalAdvance(text) > textLabel->width() ? text
                                                                                                       : QString());
}

void AlarmWindow::SwapBells()
{
    const bool first = firstBell->isVisibleTo(alarmPanel);
    firstBell->setVisible(!first);
    secondBell->setVisible(first);
}

void AlarmWindow::CancelAlarm()
{
    answer_ = Answer::Yes;
    if (ringingRecord_ >= 0)
        session_.DisarmAlarm(static_cast<std::uint32_t>(ringingRecord_));
    // Armed again later (stored or loaded), it is a new alarm for the desktop too.
    std::erase_if(notified_, [this](const auto &alarm) {
        return alarm.first == static_cast<std::uint32_t>(ringingRecord_);
    });
    emit alarmCancelled();
    accept();
}

void AlarmWindow::LetAlarmRing()
{
    answer_ = Answer::No;
    emit alarmLeftRinging();
    accept();
}

void AlarmWindow::SwitchAlarmsOff()
{
    answer_ = Answer::All;
    notified_.clear();
    emit alarmsSwitchedOff();
    accept();
}

void AlarmWindow::showEvent(QShowEvent *event)
{
    // Left to itself the dialog is placed anew at each showing, and the desktop moves it: a
    // window it moved counts as never placed, and the place Qt asks for is taken for the frame
    // once and for the window's own area the next time. The frame's own place is put back.
    if (place_)
        move(*place_);
    QDialog::showEvent(event);
    platform::BringToFront(*this);
}

void AlarmWindow::hideEvent(QHideEvent *event)
{
    place_ = pos();
    QDialog::hideEvent(event);
}

void AlarmWindow::reject() { LetAlarmRing(); }

} // namespace tessaryn::app
