// The registration screen's label check: every change of the form asks for
// a check once typing pauses, and an entry chosen in the list takes the
// focus to its field.
#include "screens/registration/stouroku.h"

#include "screens/registration/labelchecklist.h"
#include "screens/registration/switchcaption.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace screens {

// Every listed text box and combo box schedules a check when its text changes. The number box is
// not connected, so changing only the number schedules no check.
void S_Touroku::connectLabelCheck()
{
    for (QLineEdit *box : {m_text2, m_text3, m_text5, m_text6, m_text7, m_text15, m_text16, m_text9, m_text11, m_text12,
                           m_text13, m_text14})
        connect(box, &QLineEdit::textChanged, m_labelCheck, &LabelCheckList::scheduleCheck);
    for (QPlainTextEdit *box : {m_text4, m_text8})
        connect(box, &QPlainTextEdit::textChanged, m_labelCheck, &LabelCheckList::scheduleCheck);
    for (QComboBox *box : {m_combo1, m_combo2, m_combo6, m_combo5, m_combo4, m_combo7})
        connect(box, &QComboBox::currentTextChanged, m_labelCheck, &LabelCheckList::scheduleCheck);
    // The ruled lines change the rows a label takes.
    for (const QList<SwitchCaption *> &captions : m_switchCaptions) {
        for (SwitchCaption *caption : captions)
            connect(caption, &SwitchCaption::clicked, m_labelCheck, &LabelCheckList::scheduleCheck);
    }
    connect(m_command5, &QPushButton::clicked, m_labelCheck, &LabelCheckList::scheduleCheck);
    // A field chosen in the check list moves the focus to that field through showField.
    connect(m_labelCheck, &LabelCheckList::fieldChosen, this, &S_Touroku::showField);
}

void S_Touroku::showField(const QString &field)
{
    // Maps the field names sent by the check list to their boxes. A name not listed, or a box
    // disabled by the small label size, leaves the focus where it is.
    const std::initializer_list<std::pair<const char *, QWidget *>> boxes{
        {"productName", m_text2},  {"categoryName", m_text3}, {"ingredients", m_text4},   {"netContent", m_text5},
        {"netContentUnit", m_combo1}, {"expiryTitle", m_combo2}, {"expiryFormat", m_combo6}, {"expiryAddDays", m_text6},
        {"expiryAltText", m_combo5}, {"storage", m_text7},     {"spare1", m_text15},       {"spare2", m_text16},
        {"responsible", m_text8},  {"spare3", m_text9},       {"remarks", m_text11},      {"barcode", m_text12},
        {"recycleMark", m_combo4}};
    for (const auto &[name, box] : boxes) {
        if (field == QLatin1String(name) && box->isEnabled()) {
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

} // namespace screens
