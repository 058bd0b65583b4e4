// Typing on the registration screen: Enter from box to box, the caption
// separator kept, the counters, the ruled-line switches and the label size.
#include "screens/registration/stouroku.h"

#include "engine/render/labeljob.h"
#include "platform/messagesink.h"
#include "screens/common/confirmation.h"
#include "screens/registration/checkdigits.h"
#include "screens/registration/counters.h"
#include "screens/registration/fieldrules.h"
#include "screens/registration/kakudaiinput.h"
#include "screens/registration/nonplu.h"
#include "screens/registration/switchcaption.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace screens {
namespace {

// Background colour for the boxes the small label disables, so they stand out as unused.
const QColor kSmallLabelBox(192, 255, 192);

// Both Text and WindowText are set, so the colour shows on edit boxes and on labels alike.
void setTextColour(QWidget *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    box->setPalette(palette);
}

void showCounter(QLabel *label, const Counter &counter)
{
    label->setText(counter.text);
    setTextColour(label, counter.colour);
}

// What a box holds and where its cursor and selection are, whatever kind of box it is.
struct BoxText
{
    QString text;
    int cursor = 0;
    int selectionStart = 0;
    int selectionLength = 0;
};

// A combo box is read through its line edit. A line edit with no selection gives the cursor as the
// start and 0 as the length; for example, a cursor at 5 gives start 5, length 0. A box with no
// line edit, or of any other kind, gives an empty text with every position 0.
BoxText boxText(QObject *box)
{
    if (auto *combo = qobject_cast<QComboBox *>(box))
        box = combo->lineEdit();
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        return {line->text(), line->cursorPosition(), start, static_cast<int>(line->selectedText().size())};
    }
    if (auto *lines = qobject_cast<QPlainTextEdit *>(box)) {
        const QTextCursor cursor = lines->textCursor();
        // The length is end minus start, which is 0 when nothing is selected because both equal
        // the cursor position.
        return {lines->toPlainText(), cursor.position(), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }
    return {};
}

} // namespace

QString S_Touroku::labelSize() const
{
    return m_combo7->currentText();
}

void S_Touroku::connectControls()
{
    // The boxes that react to Enter, focus and the caption separator.
    for (QWidget *box : std::initializer_list<QWidget *>{
             m_text1, m_text2, m_text3, m_text4, m_text5, m_combo1, m_combo2, m_combo6, m_text6, m_combo5, m_text7,
             m_text15, m_text16, m_text8, m_text9, m_text11, m_text12, m_combo4, m_text13, m_text14, m_list1})
        box->installEventFilter(this);
    // A multi-line box receives its clicks on its viewport, so the viewports are filtered as well
    // and mapped back to their boxes in eventFilter.
    m_text4->viewport()->installEventFilter(this);
    m_text8->viewport()->installEventFilter(this);

    for (QLineEdit *box : {m_text2, m_text3, m_text5, m_text7, m_text15, m_text16, m_text9, m_text11, m_text13, m_text14})
        connect(box, &QLineEdit::textChanged, this, &S_Touroku::updateCounters);
    for (QPlainTextEdit *box : {m_text4, m_text8})
        connect(box, &QPlainTextEdit::textChanged, this, &S_Touroku::updateCounters);
    for (QComboBox *box : {m_combo1, m_combo5})
        connect(box, &QComboBox::currentTextChanged, this, &S_Touroku::updateCounters);
    // The mark and the barcode decide whether the landscape label's side column is taken.
    connect(m_combo4, &QComboBox::currentTextChanged, this, &S_Touroku::updateCounters);
    // textEdited fires only for the user's own edits, so the cut to 13 happens while typing. It
    // does not happen when loadRecord or the in-store code dialog sets the text; textChanged
    // covers both cases for the counters.
    connect(m_text12, &QLineEdit::textEdited, this, &S_Touroku::barcodeEdited);
    connect(m_text12, &QLineEdit::textChanged, this, &S_Touroku::updateCounters);
    // activated fires only on a user's choice, so loadRecord and resetForm call applyLabelSize
    // themselves.
    connect(m_combo7, &QComboBox::activated, this, &S_Touroku::applyLabelSize);

    // All captions at one mask position toggle the same group; the index is captured by value for
    // each lambda.
    for (size_t i = 0; i < m_switchCaptions.size(); ++i) {
        for (SwitchCaption *caption : std::as_const(m_switchCaptions[i]))
            connect(caption, &SwitchCaption::clicked, this, [this, i] { clickSwitch(static_cast<store::RuledGroup>(i)); });
    }
    connect(m_barcodeCaption, &SwitchCaption::doubleClicked, this, [this] {
        m_context.messages->information(QStringLiteral("バーコードの外側に罫線表示は行なえません"));
    });
    connect(m_recycleCaption, &SwitchCaption::doubleClicked, this, [this] {
        m_context.messages->information(QStringLiteral("リサイクルマークの外側に罫線表示は行なえません"));
    });
    connect(m_command5, &QPushButton::clicked, this, [this] {
        m_switches.toggleAll();
        updateSwitches();
    });

    connect(m_list1, &QListWidget::itemSelectionChanged, this,
            [this] { m_command4->setEnabled(!m_list1->selectedItems().isEmpty()); });
    // The entry's first four characters are taken as the number to load.
    connect(m_list1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { loadRecord(item->text().left(4)); });
    connect(m_command1, &QPushButton::clicked, this, &S_Touroku::save);
    connect(m_command4, &QPushButton::clicked, this, &S_Touroku::removeSelected);
    connect(m_command3, &QPushButton::clicked, this, &S_Touroku::preview);
    connect(m_command2, &QPushButton::clicked, this, &S_Touroku::returnToMenu);
    connect(m_command6, &QPushButton::clicked, this, &S_Touroku::registerPicture);
    connect(m_command7, &QPushButton::clicked, this, &S_Touroku::deletePicture);
}

bool S_Touroku::eventFilter(QObject *watched, QEvent *event)
{
    // While handleFirst is delivering an event to its own box, the filter steps aside so the box
    // handles the event normally instead of sending it back here.
    if (m_ownHandling)
        return QWidget::eventFilter(watched, event);
    // The boxes of several lines take their clicks on their viewport.
    QObject *box = watched;
    if (watched == m_text4->viewport())
        box = m_text4;
    else if (watched == m_text8->viewport())
        box = m_text8;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleKey(box, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn:
        // Qt selects a box's whole text when Tab or Enter brings the focus:
        // the box does its own part first, then the screen's rules.
        handleFirst(watched, event);
        gainFocus(box);
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            m_clickedInto = box;
        // FocusIn has already been delivered once by handleFirst, so it is consumed here rather
        // than reaching the box twice.
        return true;
    case QEvent::MouseButtonPress:
        // A click that brings the focus places the cursor where it lands,
        // after the focus came: the caption rule goes after that too.
        if (std::exchange(m_clickedInto, nullptr) == box) {
            handleFirst(watched, event);
            gainFocus(box);
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (m_clickedInto == box)
            m_clickedInto = nullptr;
        loseFocus(box);
        break;
    case QEvent::MouseButtonDblClick:
        // A double click on the barcode opens the in-store code entry instead; other listed boxes
        // open the enlarged editor.
        if (box == m_text12) {
            openInstoreCode();
            return true;
        }
        if (openEnlargedEditor(box))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void S_Touroku::handleFirst(QObject *watched, QEvent *event)
{
    // The flag makes eventFilter pass this event straight through while it is sent synchronously
    // to the box.
    m_ownHandling = true;
    QCoreApplication::sendEvent(watched, event);
    m_ownHandling = false;
}

bool S_Touroku::handleKey(QObject *watched, QKeyEvent *event)
{
    const int key = event->key();
    // In the list, Delete removes the selected product and is consumed, while Backspace passes
    // through. In a box with a caption, the key is consumed only when the user declines to lose
    // the separator.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (watched == m_list1) {
            if (key == Qt::Key_Delete)
                removeSelected();
            return key == Qt::Key_Delete;
        }
        return protectsSeparator(watched) && keepSeparator(watched, event);
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter in the list loads the selected entry and is always consumed, even when nothing is
    // selected.
    if (watched == m_list1) {
        if (QListWidgetItem *item = m_list1->currentItem(); item && item->isSelected())
            loadRecord(item->text().left(4));
        return true;
    }
    // Enter in the number box normalises the number and loads that product before moving on. A
    // number that is not stored leaves the form as it is.
    if (watched == m_text1) {
        m_text1->setText(normalisedNumber(m_text1->text()));
        loadRecord(m_text1->text());
    }
    // Where Enter goes on from each box; it is never typed.
    const std::pair<QWidget *, QWidget *> path[] = {
        {m_text1, m_text2},   {m_text2, m_text3},   {m_text3, m_text4},   {m_text4, m_text5},   {m_text5, m_combo1},
        {m_combo1, m_combo2}, {m_combo2, m_combo6}, {m_combo6, m_text6},  {m_text6, m_combo5},  {m_combo5, m_text7},
        {m_text7, m_text15},  {m_text15, m_text16}, {m_text16, m_text8},  {m_text8, m_command3}, {m_text9, m_text11},
        {m_text11, m_text12}, {m_text12, m_combo4}, {m_combo4, m_text13}, {m_text13, m_text14}, {m_text14, m_command3}};
    for (const auto &[from, to] : path) {
        if (from == watched) {
            // A box the small label switches off passes the focus on.
            QWidget *next = to;
            // Disabled targets are skipped by following the path onward from each disabled box. A
            // chain that ends at a box with no step of its own leaves the focus where it is.
            while (next && !next->isEnabled()) {
                const auto after = std::find_if(std::begin(path), std::end(path), [next](const auto &step) { return step.first == next; });
                next = after == std::end(path) ? nullptr : after->second;
            }
            if (next)
                next->setFocus(Qt::TabFocusReason);
            // Enter is consumed for every box on the path, so it never reaches a multi-line box as
            // a new line.
            return true;
        }
    }
    return false;
}

bool S_Touroku::protectsSeparator(QObject *watched) const
{
    // These boxes hold text that begins with a caption; the expiry title combo box is read through
    // its line edit in boxText.
    for (const QObject *box : std::initializer_list<const QObject *>{m_text2, m_text3, m_text4, m_text5, m_text7, m_text8,
                                                                     m_text9, m_text11, m_text15, m_text16, m_combo2}) {
        if (box == watched)
            return true;
    }
    return false;
}

// Backspace or Delete about to remove the ":" that ends a field's caption:
// the user is asked first; "いいえ" keeps it.
bool S_Touroku::keepSeparator(QObject *watched, QKeyEvent *event)
{
    const BoxText box = boxText(watched);
    const EraseKey key = event->key() == Qt::Key_Backspace ? EraseKey::Backspace : EraseKey::Delete;
    // erasesSeparator decides from the text, cursor and selection whether this key would remove
    // the separator. If it would not, the key goes through unchanged.
    if (!erasesSeparator(box.text, box.cursor, box.selectionStart, box.selectionLength, key))
        return false;
    // Returns true, consuming the key, only when the user answers no; a yes lets the key delete as
    // usual.
    return !m_context.messages->question(QStringLiteral("項目名区切り文字「：」を削除しようとしています。よろしいですか？"));
}

void S_Touroku::gainFocus(QObject *watched)
{
    // The whole number is selected on focus, so typing replaces it.
    if (watched == m_text1) {
        m_text1->selectAll();
        return;
    }
    // Typing goes on behind a field's caption.
    if (auto *line = qobject_cast<QLineEdit *>(watched); line && protectsSeparator(line)) {
        // The cursor moves to the end only when endsWithCaption accepts the text. Otherwise the
        // cursor stays where the focus or the click left it.
        if (endsWithCaption(line->text()))
            line->setCursorPosition(static_cast<int>(line->text().size()));
    } else if (auto *lines = qobject_cast<QPlainTextEdit *>(watched)) {
        if (endsWithCaption(lines->toPlainText()))
            lines->moveCursor(QTextCursor::End);
    }
}

void S_Touroku::loseFocus(QObject *watched)
{
    // Leaving a box tidies it: the number is normalised and the add-days text passes through
    // plainAddDays.
    if (watched == m_text1) {
        m_text1->setText(normalisedNumber(m_text1->text()));
    } else if (watched == m_text6) {
        m_text6->setText(plainAddDays(m_text6->text()));
    } else if (watched == m_text4) {
        const QString tidy = tidyIngredients(m_text4->toPlainText());
        // The ingredients are rewritten only when tidying changes them, so textChanged, with its
        // counter update and check, does not fire for nothing.
        if (tidy != m_text4->toPlainText())
            m_text4->setPlainText(tidy);
    } else if (watched == m_text12) {
        // The barcode is checked when the focus leaves it rather than on every key.
        checkBarcode();
    } else if (watched == m_list1 && m_list1->selectedItems().isEmpty()) {
        m_command4->setEnabled(false);
    }
}

void S_Touroku::updateCounters()
{
    // Skipped while a record is loading; the loader then calls applyLabelSize, which ends by
    // calling this.
    if (m_loading)
        return;
    const QString size = labelSize();
    // Whether the side column is taken depends on the mark and the barcode, and it changes how
    // every counter below counts.
    const bool side = sideColumnInUse(m_combo4->currentText(), m_text12->text());
    const auto show = [&](QLabel *label, CounterField field, const QString &text) {
        showCounter(label, fieldCounter(field, text, size, side));
    };
    show(m_label21, CounterField::ProductName, m_text2->text());
    show(m_label22, CounterField::CategoryName, m_text3->text());
    // Net content is counted as one text together with its unit.
    show(m_label24, CounterField::NetContent, m_text5->text() + m_combo1->currentText());
    show(m_label34, CounterField::ExpiryAltText, m_combo5->currentText());
    show(m_label25, CounterField::Storage, m_text7->text());
    show(m_label17, CounterField::Spare1, m_text15->text());
    show(m_label40, CounterField::Spare2, m_text16->text());
    show(m_label26, CounterField::Responsible, m_text8->toPlainText());
    show(m_label27, CounterField::Spare3, m_text9->text());
    show(m_label29, CounterField::Remarks, m_text11->text());
    show(m_label31, CounterField::RecycleSub, m_text13->text());
    show(m_label32, CounterField::RecycleSub, m_text14->text());

    // The ingredients after a question mark go on a second label.
    const IngredientsCounters ingredients = ingredientsCounters(m_text4->toPlainText());
    // Blue text marks extension mode in both the ingredients box and its second counter; otherwise
    // the text is black.
    setTextColour(m_text4, ingredients.extension ? QColor(0, 0, 255) : QColor(Qt::black));
    m_extensionNote->setVisible(ingredients.extension);
    m_ingredientsFirst->setVisible(ingredients.extension);
    m_ingredientsFirst->setText(ingredients.first);
    m_ingredientsSecond->setText(ingredients.second);
    setTextColour(m_ingredientsSecond, ingredients.extension ? QColor(0, 0, 255) : QColor(Qt::black));
}

void S_Touroku::updateSwitches()
{
    for (size_t i = 0; i < m_switchCaptions.size(); ++i) {
        const QColor colour = RulingSwitches::captionColour(m_switches.state(static_cast<store::RuledGroup>(i)));
        for (SwitchCaption *caption : std::as_const(m_switchCaptions[i]))
            caption->setColour(colour);
    }
    m_command5->setText(m_switches.toggleCaption());
    const QColor back = m_switches.toggleColour();
    // The button's caption and background both come from the switches' state; a colour (r, g, b)
    // becomes rgb(r, g, b) in the style sheet.
    m_command5->setStyleSheet(QStringLiteral("QPushButton#Command5 { background-color: rgb(%1, %2, %3); }")
                                  .arg(back.red())
                                  .arg(back.green())
                                  .arg(back.blue()));
}

void S_Touroku::clickSwitch(store::RuledGroup group)
{
    // RulingSwitches decides the new state from the group and whether the small label is chosen;
    // the captions are then recoloured from that state.
    m_switches.click(group, labelSize() == engine::kSmallLabel);
    updateSwitches();
}

void S_Touroku::applyLabelSize()
{
    const bool small = labelSize() == engine::kSmallLabel;
    // The small label has no spare 3, remarks, barcode or marks.
    for (QWidget *box : std::initializer_list<QWidget *>{m_text9, m_text11, m_text12, m_combo4, m_text13, m_text14}) {
        box->setEnabled(!small);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, small ? kSmallLabelBox : QColor(Qt::white));
        // Combo boxes paint with the Button role, so the same colour is set there too; on other
        // sizes it returns to the application's button colour.
        palette.setColor(QPalette::Button, small ? kSmallLabelBox : QGuiApplication::palette().color(QPalette::Button));
        box->setPalette(palette);
    }
    for (QLabel *count : {m_label27, m_label29, m_barcodeCounter, m_label31, m_label32})
        count->setVisible(!small);
    m_switches.applyLabelSize(small);
    // The recycling caption is greyed on the small label, which has no marks.
    m_recycleCaption->setColour(small ? QColor(204, 204, 204) : QColor(Qt::black));
    updateSwitches();
    // The counters run after the switches, since the label size they count for has just changed.
    updateCounters();
}

void S_Touroku::barcodeEdited()
{
    // Cut to 13 after each key; the counter tells how long it was.
    const qsizetype typed = m_text12->text().size();
    // For example, a paste that makes 15 characters is cut to 13 with the cursor at the end, and
    // the counter shows "(15/13) " until the next edit.
    if (typed > 13) {
        m_text12->setText(m_text12->text().left(13));
        m_text12->setCursorPosition(13);
    }
    m_barcodeCounter->setText(QStringLiteral("(%1/13) ").arg(typed));
}

void S_Touroku::checkBarcode()
{
    // The checked barcode replaces the text only when it differs, and the counter is updated to
    // match. A notice, if there is one, is shown whether or not the text changed.
    const BarcodeCheck check = screens::checkBarcode(m_text12->text());
    if (check.barcode != m_text12->text()) {
        m_text12->setText(check.barcode);
        m_barcodeCounter->setText(QStringLiteral("(%1/13) ").arg(check.barcode.size()));
    }
    if (check.notice)
        m_context.confirmation->ask(*check.notice);
}

bool S_Touroku::openEnlargedEditor(QObject *watched)
{
    // These are the boxes with an enlarged editor. A double click on any box not listed here falls
    // through to Qt's own handling.
    const std::pair<QObject *, EditorField> fields[] = {
        {m_text2, EditorField::ProductName}, {m_text3, EditorField::CategoryName}, {m_text4, EditorField::Ingredients},
        {m_text7, EditorField::Storage},     {m_text8, EditorField::Responsible},  {m_text9, EditorField::Spare3},
        {m_text11, EditorField::Remarks},    {m_text15, EditorField::Spare1},      {m_text16, EditorField::Spare2}};
    for (const auto &[box, field] : fields) {
        if (box != watched)
            continue;
        auto *line = qobject_cast<QLineEdit *>(box);
        auto *lines = qobject_cast<QPlainTextEdit *>(box);
        // Each listed box is either a line edit or a plain text edit, so exactly one of the two
        // casts succeeds.
        const QString text = line ? line->text() : lines->toPlainText();
        const std::optional<QString> edited = Kakudai_Input::edit(field, text, m_context.workDir, *m_context.messages, this);
        // The window is activated again after the editor closes, whether or not the edit was kept.
        activateWindow();
        // A cancelled edit changes nothing; the double click is consumed either way.
        if (edited) {
            if (line)
                line->setText(*edited);
            else
                lines->setPlainText(*edited);
        }
        return true;
    }
    return false;
}

void S_Touroku::openInstoreCode()
{
    // A cancelled entry leaves the barcode untouched.
    const std::optional<QString> code = Nonplu::ask(*m_context.messages, this);
    if (!code)
        return;
    m_text12->setText(*code);
    // The counter is set directly because setText does not fire textEdited. The focus then moves
    // on to the mark, as Enter would.
    m_barcodeCounter->setText(QStringLiteral("(13/13) "));
    activateWindow();
    m_combo4->setFocus(Qt::OtherFocusReason);
}

} // namespace screens
