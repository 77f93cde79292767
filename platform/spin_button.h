#pragma once
// A spin button: two small arrow buttons stacked, one pressing up, one down.

#include <QWidget>

class QToolButton;

namespace tessaryn::platform {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);
    QToolButton *UpButton() const { return up_; }
    QToolButton *DownButton() const { return down_; }

signals:
    void upClicked();
    void downClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *up_;
    QToolButton *down_;
};

} // namespace tessaryn::platform
