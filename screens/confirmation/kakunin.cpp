/*
 * Builds and runs the modal confirmation window. The constructor lays out three centred lines and
 * two buttons from a ConfirmationRequest. answerWith stores the chosen answer and closes the
 * dialog, and ask runs it with exec and reads that answer back afterwards. An event filter on the
 * left button turns Y and N keys into answers, showEvent sizes and centres the window on each
 * show, and changeEvent brings it back to the front when another window of the program is
 * activated.
 */
#include "screens/confirmation/kakunin.h"

#include "print/ui/centring.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace screens {
namespace {

// The object name and accessible description tell the three lines apart, since the spoken text
// alone may be empty or alike.
QLabel *line(const QString &name, const QString &text, const QString &description, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // A line may name a product, tags and all.
    label->setTextFormat(Qt::PlainText);
    // Its text is what a screen reader says; what it is goes in the description.
    label->setAccessibleDescription(description);
    return label;
}

// Visibility and enabled state come straight from the request; a hidden button takes no room in
// the button row.
QPushButton *button(const QString &name, const QString &caption, bool visible, bool enabled, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setVisible(visible);
    b->setEnabled(enabled);
    b->setMinimumWidth(120);
    return b;
}

} // namespace

Kakunin::Kakunin(const screens::ConfirmationRequest &request, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Kakunin"));
    setWindowTitle(QStringLiteral("確認"));
    setWindowModality(Qt::ApplicationModal);
    // A title and a close box, nothing to shrink or enlarge.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_label1 = line(QStringLiteral("Label1"), request.line1, QStringLiteral("確認1"), this);
    m_label2 = line(QStringLiteral("Label2"), request.line2, QStringLiteral("確認2"), this);
    m_label3 = line(QStringLiteral("Label3"), request.line3, QStringLiteral("確認3"), this);
    m_command1 = button(QStringLiteral("Command1"), request.leftCaption, request.leftVisible, request.leftEnabled, this);
    m_command2 = button(QStringLiteral("Command2"), request.rightCaption, request.rightVisible, request.rightEnabled, this);
    m_command1->installEventFilter(this);
    // Both clicks go through answerWith, which stores the answer before done() ends exec, so ask
    // always reads what was pressed.
    connect(m_command1, &QPushButton::clicked, this, [this] { answerWith(screens::ConfirmationAnswer::Left); });
    connect(m_command2, &QPushButton::clicked, this, [this] { answerWith(screens::ConfirmationAnswer::Right); });

    QFont font = m_label1->font();
    // Lines are 1.2 times the default size: a 9-point font becomes 10.8 points.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    for (QLabel *label : {m_label1, m_label2, m_label3})
        label->setFont(font);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_command1);
    buttons->addSpacing(24);
    buttons->addWidget(m_command2);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 20);
    layout->setSpacing(8);
    layout->addWidget(m_label1);
    layout->addWidget(m_label2);
    layout->addWidget(m_label3);
    layout->addSpacing(16);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    // Focus and the default button go to the left button only when it can be pressed; otherwise
    // the right one gets them whatever its own state.
    QPushButton *first = request.leftVisible && request.leftEnabled ? m_command1 : m_command2;
    first->setDefault(true);
    first->setFocus();
}

screens::ConfirmationAnswer Kakunin::ask(const screens::ConfirmationRequest &request, QWidget *parent)
{
    // The window lives on the stack and is destroyed when ask returns; exec blocks in a local
    // event loop until done() or a reject.
    Kakunin window(request, parent);
    window.exec();
    return window.answer();
}

void Kakunin::answerWith(screens::ConfirmationAnswer answer)
{
    m_answer = answer;
    // The close box and Esc reject as well, and leave the right button's answer.
    done(answer == screens::ConfirmationAnswer::Left ? QDialog::Accepted : QDialog::Rejected);
}

bool Kakunin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_command1 && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // The typed text is compared, not the key code, so both cases count; Y goes through
        // click(), which emits clicked and so reaches answerWith, while N answers directly.
        if (typed == u"Y" || typed == u"y") {
            m_command1->click();
            return true;
        }
        if (typed == u"N" || typed == u"n") {
            answerWith(screens::ConfirmationAnswer::Right);
            return true;
        }
    }
    // Every other key, Enter and Space among them, reaches the button as usual.
    return QDialog::eventFilter(watched, event);
}

void Kakunin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Sizing after the base show measures the final text and fonts before centring.
    adjustSize();
    print::centreOnScreen(*this);
}

void Kakunin::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Another window of the program took the activation: take it back, so
    // the question is never left behind the screen that waits for it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        // A zero timer defers the check until the activation change has settled. The QPointer
        // covers the dialog being destroyed first, and a null active window (another application
        // in front) is left alone.
        QTimer::singleShot(0, this, [self = QPointer<Kakunin>(this)] {
            QWidget *active = QApplication::activeWindow();
            if (self && self->isVisible() && active && active != self) {
                self->raise();
                self->activateWindow();
            }
        });
    }
}

screens::ConfirmationAnswer KakuninConfirmation::ask(const screens::ConfirmationRequest &request)
{
    // With no active window the parent is null and the dialog has no owner window.
    return Kakunin::ask(request, QApplication::activeWindow());
}

} // namespace screens
