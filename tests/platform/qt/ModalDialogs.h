#pragma once
// Answers a modal dialog that the code under test is about to open: the
// action runs inside the dialog's own event loop once the dialog is the
// active modal widget.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace vorn::testing {

// Looks for a visible modal widget other than `notThis` (the dialog that opens
// the one awaited) at every turn of the event loop, and runs the action on the
// first found. The search ends when this object goes out of scope, so an
// awaited dialog that never came cannot catch a later test's dialog.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> action, QWidget* notThis = nullptr)
        : timer_(new QTimer) {
        QTimer* timer = timer_;
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [timer, action = std::move(action), notThis]() {
                             QWidget* modal = QApplication::activeModalWidget();
                             if (modal == nullptr || modal == notThis || !modal->isVisible()) {
                                 return;
                             }
                             timer->stop();
                             action(modal);
                         });
        timer->start();
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    ~ModalAnswer() { delete timer_; }

private:
    QPointer<QTimer> timer_;
};

}  // namespace vorn::testing
