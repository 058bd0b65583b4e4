/*
 * A modal dialog that builds a 13-digit in-store JAN code from a header box, an item box and a
 * price box, and hands it back to the caller. Each edit recolours and recounts its box and clears
 * any code computed before. Leaving a box pads its digits with zeros, and Enter moves from box to
 * box and then to the compute button. Computing refuses boxes of the wrong width or with
 * non-digits, and 登録 accepts only once a 13-character code is shown.
 */
#include "screens/registration/nonplu.h"

#include "engine/render/labeljob.h"
#include "platform/messagesink.h"
#include "print/ui/centring.h"
#include "screens/common/digitvalidator.h"
#include "screens/registration/instorecode.h"
#include "store/cp932.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace screens {
namespace {

// Widths of the header, item and price boxes, indexed like m_fields and m_counters. Two plus five
// plus four digits, with the two check digits, make thirteen.
constexpr std::array<int, 3> kWidths{2, 5, 4};

// Sets both Text and WindowText, so the same helper colours the line edits and their counter
// labels alike.
void colour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

Nonplu::Nonplu(platform::MessageSink &messages, QWidget *parent) : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("NONPLU"));
    setWindowTitle(QStringLiteral("インストアコード入力ウィンドウ"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *heading = new QLabel(QStringLiteral("標準NON-PLU(インストアコード)の登録"), this);
    heading->setObjectName(QStringLiteral("Label7"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);

    QFont boxFont = font();
    boxFont.setFamily(QString::fromUtf16(engine::kPrinterFont));
    const std::array<const char *, 3> fieldNames{"Text1", "Text2", "Text3"};
    const std::array<const char *, 3> counterNames{"Label2", "Label4", "Label6"};
    const std::array<QString, 3> captions{QStringLiteral("ヘッダコード"), QStringLiteral("アイテムコード"), QStringLiteral("価格")};
    auto *form = new QGridLayout;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QLatin1String(fieldNames[i]));
        m_fields[i]->setAccessibleName(captions[i]);
        m_fields[i]->setFont(boxFont);
        m_fields[i]->setMaximumWidth(120);
        // Digits only, as every number box: Mozc's full-width digits become
        // half-width ones, and anything else never reaches the code.
        m_fields[i]->setValidator(new DigitValidator({}, m_fields[i]));
        // The dialog watches each box so it can pad the box on focus-out and turn Enter into a
        // move to the next box.
        m_fields[i]->installEventFilter(this);
        m_counters[i] = new QLabel(QStringLiteral("(0/%1桁)").arg(kWidths[i]), this);
        m_counters[i]->setObjectName(QLatin1String(counterNames[i]));
        m_counters[i]->setAccessibleDescription(captions[i] + QStringLiteral("の桁数"));
        auto *caption = new QLabel(captions[i], this);
        caption->setBuddy(m_fields[i]);
        const int row = static_cast<int>(i);
        form->addWidget(caption, row, 0);
        form->addWidget(m_fields[i], row, 1);
        form->addWidget(m_counters[i], row, 2);
        connect(m_fields[i], &QLineEdit::textChanged, this, [this, i] { fieldChanged(i); });
    }
    m_compute = new QPushButton(QStringLiteral("上記内容でバーコードを下欄に算出する"), this);
    m_compute->setObjectName(QStringLiteral("Command2"));
    m_text4 = new QLineEdit(this);
    m_text4->setObjectName(QStringLiteral("Text4"));
    m_text4->setAccessibleName(QStringLiteral("算出バーコード"));
    m_text4->setReadOnly(true);
    m_text4->setFont(boxFont);
    auto *codeCaption = new QLabel(QStringLiteral("バーコード"), this);
    codeCaption->setBuddy(m_text4);
    m_register = new QPushButton(QStringLiteral("登録"), this);
    m_register->setObjectName(QStringLiteral("Command1"));
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setObjectName(QStringLiteral("Command3"));
    // Enter goes from box to box to the compute button, which then has the
    // focus on "登録": Enter presses the button that has the focus, so the
    // whole window can be done from the keyboard.
    for (QPushButton *button : {m_compute, m_register, m_close})
        button->setAutoDefault(true);
    connect(m_compute, &QPushButton::clicked, this, &Nonplu::compute);
    connect(m_register, &QPushButton::clicked, this, &Nonplu::handOver);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *codeRow = new QGridLayout;
    codeRow->addWidget(codeCaption, 0, 0);
    codeRow->addWidget(m_text4, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_register);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(m_compute);
    layout->addLayout(codeRow);
    layout->addLayout(buttons);
}

// Runs the dialog modally and gives the code only when it was accepted through 登録; closing the
// dialog gives nothing.
std::optional<QString> Nonplu::ask(platform::MessageSink &messages, QWidget *parent)
{
    Nonplu window(messages, parent);
    window.exec();
    return window.result() == QDialog::Accepted ? window.code() : std::nullopt;
}

// The dialog is sized to its layout and centred after the base class shows it. The header box then
// takes the focus, so typing can start at once.
void Nonplu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    adjustSize();
    print::centreOnScreen(*this);
    m_fields[0]->setFocus();
}

void Nonplu::fieldChanged(size_t index)
{
    // Any change makes the code computed before stale.
    m_text4->clear();
    QLineEdit *box = m_fields[index];
    // For the header box (width 2), typing "123" gives the text "12" in blue with the counter
    // "(2/2桁) ".
    const InstoreField field = instoreField(box->text(), kWidths[index]);
    if (field.text != box->text()) {
        // The blocker keeps setText from re-entering fieldChanged with the cut text. The cursor
        // goes to the end so typing continues after it.
        const QSignalBlocker quiet(box);
        box->setText(field.text);
        box->setCursorPosition(static_cast<int>(field.text.size()));
    }
    colour(box, field.colour);
    colour(m_counters[index], field.colour);
    m_counters[index]->setText(field.counter);
}

void Nonplu::compute()
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // Width is counted in code page 932 bytes, so a full-width character counts two and a box
        // short of its width is refused.
        if (store::cp932Width(m_fields[i]->text()) != kWidths[i]) {
            m_messages.titledInformation(QStringLiteral("入力されたデータが異常です"),
                                         QStringLiteral("入力されたコードや価格に異常があります。\rコードや価格を再度確認して下さい"));
            return;
        }
    }
    // Only digits make a code: whatever else a box may hold is refused.
    for (const QLineEdit *box : m_fields) {
        for (const QChar c : box->text()) {
            if (c < u'0' || c > u'9') {
                m_messages.titledInformation(QStringLiteral("入力されたデータが異常です"),
                                             QStringLiteral("入力されたコードや価格に異常があります。\rコードや価格を再度確認して下さい"));
                return;
            }
        }
    }
    // For example, header "20", item "12345" and price "0198" give the price check digit 5, then
    // "201234550198", and then the JAN check digit 0: "2012345501980".
    const QString code = instoreCode(m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text());
    // Blocked so that filling the read-only box emits no textChanged. The focus moves to 登録, so
    // the next Enter registers.
    const QSignalBlocker quiet(m_text4);
    m_text4->setText(code);
    m_register->setFocus();
}

void Nonplu::handOver()
{
    // The box holds 13 characters only after compute, and any box edit clears it, so a stale code
    // cannot be registered.
    if (m_text4->text().size() != 13) {
        m_messages.titledInformation(QStringLiteral("エラー"), QStringLiteral("バーコードが算出されていません"));
        return;
    }
    m_code = m_text4->text();
    accept();
}

bool Nonplu::eventFilter(QObject *watched, QEvent *event)
{
    const auto at = std::find(m_fields.begin(), m_fields.end(), watched);
    if (at == m_fields.end())
        return QDialog::eventFilter(watched, event);
    const size_t index = static_cast<size_t>(at - m_fields.begin());
    if (event->type() == QEvent::FocusOut) {
        // For example, "7" in the header becomes "07". setText then runs fieldChanged, which
        // recolours the box and clears the code.
        const QString padded = paddedInstoreField((*at)->text(), kWidths[index]);
        if (padded != (*at)->text())
            (*at)->setText(padded);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes Enter, so no auto-default button is pressed from inside a box.
        // The last box passes the focus to the compute button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (index + 1 < m_fields.size())
                m_fields[index + 1]->setFocus(Qt::TabFocusReason);
            else
                m_compute->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace screens
