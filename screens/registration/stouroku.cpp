/*
 * Runs the product registration window. open() reads the user settings and stops early when the
 * settings' printer is not installed; otherwise it opens the product store, builds the print job,
 * resets the form, fills the list of stored products and proposes a free number. loadRecord()
 * fills the form from a stored record and formRecord() reads it back. m_formNumber and
 * m_formVersion record which stored product and version the form holds, so save() can make its
 * write conditional and notice a change made on another workstation. The picture commands act on a
 * bitmap named after the four-digit number in the work directory, and only for stored numbers.
 */
#include "screens/registration/stouroku.h"

#include "engine/render/labeljob.h"
#include "platform/clock.h"
#include "platform/messagesink.h"
#include "platform/removabledrive.h"
#include "print/issuingjob.h"
#include "print/labeljobfill.h"
#include "print/ui/centring.h"
#include "print/ui/widgetpreviewhost.h"
#include "screens/common/confirmation.h"
#include "screens/common/picturefilechooser.h"
#include "screens/common/productaccess.h"
#include "screens/common/settingsprinter.h"
#include "screens/registration/labelchecklist.h"
#include "screens/registration/fieldrules.h"
#include "store/numericvalue.h"
#include "store/settingssource.h"
#include "store/textfile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace screens {
namespace {

using screens::ConfirmationRequest;

// "新規保存しました" and "上書き保存しました", with "はい" alone.
ConfirmationRequest savedNotice(const QString &line3)
{
    // Only the third line and a single button are filled; the caller passes the text that says
    // which kind of save happened.
    return ConfirmationRequest::acknowledgement({}, {}, line3, QStringLiteral("はい"));
}

// Shows `value` in a list that takes free text too.
void showText(QComboBox *box, const QString &value)
{
    // A text found among the entries selects that entry. Any other text clears the selection to
    // index -1 first, so no stale entry stays behind it. The edit text is set last either way, so
    // "YYYY年MM月DD日" shows whether or not it is one of the entries.
    const int index = box->findText(value);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setCurrentIndex(-1);
    box->setEditText(value);
}

// Only an exact match with one of the five listed marks counts. loadRecord shows "なし" for anything
// else, so an unknown mark from a record never lands in the box.
bool isRecycleMark(const QString &mark)
{
    for (const char16_t *known : {u"なし", u"プラ", u"紙", u"紙＆プラ", u"プラ＆紙"}) {
        if (mark == QStringView(known))
            return true;
    }
    return false;
}

} // namespace

// open() runs last because it fills controls that buildControls creates, and with the connections
// already made its texts update the counters. When open() sets m_ended, the constructor still
// returns normally and ended() reports it.
S_Touroku::S_Touroku(const screens::AppContext &context, QWidget *parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("S_Touroku"));
    setWindowTitle(QStringLiteral("商品情報の登録"));
    buildControls();
    connectControls();
    open();
}

S_Touroku::~S_Touroku() = default;

void S_Touroku::open()
{
    QString error;
    // A settings file that cannot be read is reported and the defaults are used instead, so the
    // screen still opens.
    const std::optional<store::UserSettings> read = m_context.settings->read(&error);
    if (!read)
        m_context.messages->information(error);
    m_settings = read.value_or(store::UserSettings::defaults());
    // Without the printer the screen goes no further: the store, job and form stay unset, and
    // m_ended lets closeEvent close the window without asking.
    if (!settingsPrinterInstalled(m_context, m_settings)) {
        m_ended = true;
        return;
    }
    m_products = openProducts(m_context, m_settings);
    // An old version's file is converted once; the user is told first. A
    // catalogue out of reach shows its copy and says that nothing can be
    // changed until it answers.
    const store::ProductFileEnsureResult ensured = m_products->ensureProductFile(
        [this](const QString &notice) { m_context.messages->information(notice); });
    // A failed file check is only reported; the screen still goes on to build the job and fill the
    // list.
    if (!ensured.ok)
        m_context.messages->information(ensured.message);
    else if (ensured.copy.used)
        m_context.messages->information(copyNotice(ensured.copy));

    // The job receives the preview host as a raw pointer. m_job is declared after m_previews, so
    // m_job is destroyed first and never outlives the host.
    m_previews = std::make_unique<print::WidgetPreviewHost>(this);
    m_job = std::make_unique<print::IssuingJob>(
        print::IssuingServices{.printers = m_context.printers, .settings = m_context.settings, .messages = m_context.messages,
                               .exit = m_context.programExit, .previews = m_previews.get(), .workDir = m_context.workDir},
        m_products);

    // This is a placeholder number; proposeNextNumber replaces it once the list is filled.
    m_text1->setText(QStringLiteral("0001"));
    resetForm();
    // The first label size is chosen before applyLabelSize runs, so the enabled boxes, counters
    // and switches all match it.
    m_combo7->setCurrentIndex(0);
    applyLabelSize();
    fillList();
    proposeNextNumber();
    // The label check is started last. Its callback reads the form at each check rather than a
    // copy taken now.
    m_labelCheck->start(m_settings, m_context.clock, [this] { return formRecord(); });
}

void S_Touroku::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centring happens only on the first show, after adjustSize has fitted the window to its
    // contents; later shows keep the window wherever the user moved it.
    if (!m_centred) {
        m_centred = true;
        adjustSize();
        print::centreOnScreen(*this);
    }
}

void S_Touroku::fillList()
{
    // The list is rebuilt from the store on every call. A failed listing is reported and whatever
    // entries came back are still added. Delete is disabled because the rebuilt list has no
    // selection.
    m_list1->clear();
    const store::EntryList entries = m_products->listEntries();
    if (!entries.ok)
        m_context.messages->information(entries.message);
    m_list1->addItems(entries.entries);
    m_command4->setEnabled(false);
}

void S_Touroku::proposeNextNumber()
{
    QStringList entries;
    // The next number is worked out from the list's texts rather than from the store, so this must
    // run after fillList to see the current products.
    for (int i = 0; i < m_list1->count(); ++i)
        entries.append(m_list1->item(i)->text());
    m_text1->setText(store::nextFreeNumber(entries));
}

// The form as it stands for a new product; spare 2 and the switches stay.
void S_Touroku::resetForm()
{
    // Clearing the loaded number and version makes the next save count as a new product, unless
    // mayOverwrite finds the number already stored.
    m_formNumber.clear();
    m_formVersion.clear();
    // m_loading makes updateCounters return early while many boxes change; it is called once at
    // the end instead.
    m_loading = true;
    m_text2->setText(QStringLiteral("品名:"));
    m_text3->setText(QStringLiteral("名称:"));
    m_text4->setPlainText(QStringLiteral("原材料名:"));
    m_text5->setText(QStringLiteral("内 容 量:"));
    m_text6->clear();
    m_text7->setText(QStringLiteral("保存方法:"));
    m_text8->setPlainText(QStringLiteral("製造者:"));
    for (QLineEdit *box : {m_text9, m_text11, m_text12, m_text13, m_text14, m_text15})
        box->clear();
    m_barcodeCounter->setText(QStringLiteral("(0/13) "));
    m_combo1->setCurrentIndex(0);
    m_combo2->setCurrentIndex(0);
    m_combo4->setCurrentIndex(0);
    showText(m_combo5, QString());
    showText(m_combo6, QStringLiteral("YYYY年MM月DD日"));
    m_loading = false;
    // The label size is reset only when it differs, so applyLabelSize does not run for nothing.
    // This happens after m_loading is cleared because applyLabelSize ends with updateCounters.
    if (m_combo7->currentIndex() != 0) {
        m_combo7->setCurrentIndex(0);
        applyLabelSize();
    }
    // A new product has no picture to delete. The command becomes available again on loading a
    // record whose picture exists, or on registering a picture.
    m_command7->setEnabled(false);
    updateCounters();
}

void S_Touroku::loadRecord(const QString &number)
{
    // A lookup error is reported and the form is kept. A number that is not stored (no record
    // text) leaves the form as it is, with no message.
    const store::RecordLookup found = m_products->findRecord(number);
    if (!found.ok) {
        m_context.messages->information(found.message);
        return;
    }
    if (!found.recordText)
        return;
    const store::ProductRecord record = store::ProductRecord::fromCells(store::splitRecord(*found.recordText));
    // The number and version are kept before the boxes change, so save() can tell whether the form
    // still shows this stored product.
    m_formNumber = record.number;
    m_formVersion = found.version;
    m_loading = true;
    m_text1->setText(record.number);
    m_text2->setText(record.productName);
    m_text3->setText(record.categoryName);
    m_text4->setPlainText(record.ingredients);
    m_text5->setText(record.netContent);
    showText(m_combo1, record.netContentUnit);
    showText(m_combo2, record.expiryTitle);
    showText(m_combo6, record.expiryFormat);
    m_text6->setText(record.expiryAddDays);
    showText(m_combo5, record.expiryAltText);
    m_text7->setText(record.storage);
    m_text15->setText(record.spare1);
    m_text16->setText(record.spare2);
    m_text8->setPlainText(record.responsible);
    m_text9->setText(record.spare3);
    m_text11->setText(record.remarks);
    m_text12->setText(record.barcode);
    // The counter is set by hand because the handler that counts runs only on typing (textEdited).
    // For example, a 13-digit barcode shows "(13/13) ".
    m_barcodeCounter->setText(QStringLiteral("(%1/13) ").arg(record.barcode.size()));
    m_switches.load(record.ruledLines);
    // The picture command follows whether a bitmap exists for the number now in the box.
    m_command7->setEnabled(QFileInfo::exists(picturePath()));
    m_combo4->setCurrentText(isRecycleMark(record.recycleMark) ? record.recycleMark : QStringLiteral("なし"));
    m_text13->setText(record.recycleSub1);
    m_text14->setText(record.recycleSub2);
    // A label size in the record that is not a known size leaves the size box as it was.
    if (store::isLabelSize(record.labelSize))
        m_combo7->setCurrentText(record.labelSize);
    m_loading = false;
    // applyLabelSize runs after m_loading is cleared, so its updateCounters call counts the loaded
    // texts.
    applyLabelSize();
}

// Reads every box into a record, the inverse of loadRecord field by field. The label check calls
// it through the callback given in open().
store::ProductRecord S_Touroku::formRecord() const
{
    store::ProductRecord r;
    r.number = m_text1->text();
    r.productName = m_text2->text();
    r.categoryName = m_text3->text();
    r.ingredients = m_text4->toPlainText();
    r.netContent = m_text5->text();
    r.netContentUnit = m_combo1->currentText();
    r.expiryTitle = m_combo2->currentText();
    r.expiryFormat = m_combo6->currentText();
    r.expiryAddDays = m_text6->text();
    r.expiryAltText = m_combo5->currentText();
    r.storage = m_text7->text();
    r.spare1 = m_text15->text();
    r.spare2 = m_text16->text();
    r.responsible = m_text8->toPlainText();
    r.spare3 = m_text9->text();
    r.remarks = m_text11->text();
    r.barcode = m_text12->text();
    r.recycleMark = m_combo4->currentText();
    r.recycleSub1 = m_text13->text();
    r.recycleSub2 = m_text14->text();
    r.labelSize = labelSize();
    r.ruledLines = m_switches.mask();
    return r;
}

// The number box always holds four digits before the number is used, however
// it was filled: a pasted "12345" must never reach the file as such. An
// empty box or 0 means no number.
bool S_Touroku::settleNumber()
{
    // The action stops with no message. When it goes on, the box is rewritten, so later reads by
    // picturePath and formRecord see the normalised number.
    if (store::numericValue(m_text1->text()) == 0)
        return false;
    m_text1->setText(normalisedNumber(m_text1->text()));
    return true;
}

// The number shown is stored, but the form holds another product's texts
// (or none loaded from the file): saving would replace a product the user
// has not seen. The user is asked first. Gives the version of the record
// the save may replace, or nothing when the save is not to go on.
std::optional<QString> S_Touroku::mayOverwrite(const QString &number)
{
    // The form still holds the product it loaded or last saved, so that version becomes the save's
    // condition and no question is asked. For a new form m_formNumber is empty, so this matches
    // only after a load or save.
    if (number == m_formNumber)
        return m_formVersion;
    const store::RecordLookup found = m_products->findRecord(number);
    if (!found.ok) {
        m_context.messages->information(found.message);
        return std::nullopt;
    }
    // A number that is not stored goes on with whatever version the lookup gave for a missing
    // record.
    if (!found.recordText)
        return found.version;
    const screens::ConfirmationAnswer answer = m_context.confirmation->ask(ConfirmationRequest::question(
        QStringLiteral("登録番号:") + number + QStringLiteral("は登録済みです"), QStringLiteral("上書きしますか？"),
        QStringLiteral("はい"), QStringLiteral("いいえ")));
    // Only the left button ("はい") continues; any other answer cancels the save.
    if (answer != screens::ConfirmationAnswer::Left)
        return std::nullopt;
    return found.version;
}

// Another workstation changed the product after this form was loaded:
// "他の端末で更新されています。上書きしますか？", with when and where.
bool S_Touroku::overwriteChangedElsewhere(const store::SaveResult &refused)
{
    // Each extra line stays empty when the refusal carries no time or no workstation name; the
    // question is asked either way.
    const QString when = refused.otherChange.isValid() ? QStringLiteral("更新日時: ") + store::shownTime(refused.otherChange)
                                                       : QString();
    const QString where = refused.otherWorkstation.isEmpty() ? QString() : QStringLiteral("端末: ") + refused.otherWorkstation;
    ConfirmationRequest request = ConfirmationRequest::question(QStringLiteral("他の端末で更新されています。上書きしますか？"),
                                                                when, QStringLiteral("はい"), QStringLiteral("いいえ"));
    request.line3 = where;
    return m_context.confirmation->ask(request) == screens::ConfirmationAnswer::Left;
}

void S_Touroku::save()
{
    if (!settleNumber())
        return;
    const QString number = m_text1->text();
    const std::optional<QString> replaces = mayOverwrite(number);
    if (!replaces)
        return;
    // The first attempt succeeds only if the record is unchanged since the version found. When it
    // is refused because of a change elsewhere and the user agrees, the save is repeated with no
    // condition and overwrites the other workstation's change.
    store::SaveResult saved = m_products->saveRecord(formRecord(), store::SaveCondition::unchangedSince(*replaces));
    if (saved.changedElsewhere) {
        if (!overwriteChangedElsewhere(saved))
            return;
        saved = m_products->saveRecord(formRecord());
    }
    if (!saved.ok) {
        m_context.messages->information(saved.message);
        return;
    }
    // The form now holds this stored product at its new version, so a further save from the same
    // form is not asked about again.
    m_formNumber = number;
    m_formVersion = saved.version;
    fillList();
    // After a new product is saved, the form is cleared for the next entry with a fresh number. An
    // overwrite instead keeps the form and selects the product's list entry.
    if (saved.isNew()) {
        m_context.confirmation->ask(savedNotice(QStringLiteral("新規保存しました")));
        resetForm();
        proposeNextNumber();
        m_text1->setFocus();
        return;
    }
    // List entries begin with the four-digit number, so a prefix match finds the entry; the first
    // match wins.
    for (int i = 0; i < m_list1->count(); ++i) {
        if (m_list1->item(i)->text().startsWith(number)) {
            m_list1->setCurrentRow(i);
            break;
        }
    }
    m_command4->setEnabled(m_list1->currentItem() != nullptr);
    m_context.confirmation->ask(savedNotice(QStringLiteral("上書き保存しました")));
}

void S_Touroku::removeSelected()
{
    QListWidgetItem *item = m_list1->currentItem();
    // Acts only on a current item that is also selected. The number is the entry's first four
    // characters, the same rule used by double click and Enter.
    if (!item || !item->isSelected())
        return;
    const QString number = item->text().left(4);
    const screens::ConfirmationAnswer answer = m_context.confirmation->ask(ConfirmationRequest::question(
        QStringLiteral("登録番号:") + number + QStringLiteral("を削除します"), QStringLiteral("よろしいですか？"),
        QStringLiteral("はい(Y)"), QStringLiteral("いいえ(N)")));
    if (answer != screens::ConfirmationAnswer::Left)
        return;
    // Delete is disabled before the store is touched; fillList keeps it disabled afterwards.
    m_command4->setEnabled(false);
    const store::DeleteResult removed = m_products->deleteRecord(number);
    if (!removed.ok)
        m_context.messages->information(removed.message);
    // The list and form are reset even when the delete failed.
    fillList();
    m_text1->clear();
    resetForm();
    proposeNextNumber();
}

void S_Touroku::preview()
{
    if (!settleNumber())
        return;
    // Seconds do not count on a label.
    QDateTime now = m_context.clock->now();
    // For example, 10:42:37 becomes 10:42:00; the date is kept.
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    m_job->previewLabel(print::fillLabelJob(formRecord(), print::JobKind::RegistrationPreview, now));
}

QString S_Touroku::picturePath() const
{
    // The name is the normalised number plus ".bmp", in the work directory, whether or not the box
    // has been settled.
    return QDir(m_context.workDir).filePath(normalisedNumber(m_text1->text()) + QStringLiteral(".bmp"));
}

// A label picture belongs to a stored product: one copied for a number not
// saved yet would be inherited by whichever product is given that number.
bool S_Touroku::numberIsStored()
{
    // A lookup error is reported and counts as "not stored".
    const store::RecordLookup found = m_products->findRecord(m_text1->text());
    if (!found.ok) {
        m_context.messages->information(found.message);
        return false;
    }
    if (!found.recordText) {
        m_context.messages->information(QStringLiteral("先に商品情報を登録して下さい"));
        return false;
    }
    return true;
}

void S_Touroku::registerPicture()
{
    if (!settleNumber() || !numberIsStored())
        return;
    const QString chosen = m_context.pictureChooser->choosePicture(this);
    if (chosen.isEmpty())
        return;
    const QString target = picturePath();
    // The product's own picture chosen again: it is registered already.
    const QFileInfo chosenInfo(chosen);
    // Canonical paths are compared only when both files exist, because canonicalFilePath gives an
    // empty string for a missing file and two missing files would otherwise compare equal.
    const bool same = chosenInfo.exists() && QFileInfo(target).exists() && chosenInfo.canonicalFilePath() == QFileInfo(target).canonicalFilePath();
    if (!same) {
        // The picture is read whole and written through a temporary file beside the target. A read
        // error becomes a failed outcome carrying the read's own error text, so both kinds of
        // failure end in the same message.
        const store::FileContent picture = store::readWholeFile(chosen);
        const store::WriteOutcome copied = picture.status == store::ReadStatus::Ok
                                               ? store::replaceFileContent(target, target + QStringLiteral(".tmp"), picture.bytes)
                                               : store::WriteOutcome{false, picture.error};
        if (!copied.ok) {
            m_context.messages->information(QStringLiteral("画像の登録に失敗しました") + u'\r' + copied.error);
            return;
        }
    }
    // Choosing the same file again also reaches this point, and it enables picture deletion just
    // the same.
    m_context.messages->information(QStringLiteral("画像を登録しました"));
    m_command7->setEnabled(true);
}

void S_Touroku::deletePicture()
{
    if (!settleNumber() || !numberIsStored())
        return;
    const QString number = m_text1->text();
    const screens::ConfirmationAnswer answer = m_context.confirmation->ask(ConfirmationRequest::question(
        number + QStringLiteral(".bmpを削除します"), QStringLiteral("よろしいですか？"), QStringLiteral("はい"),
        QStringLiteral("いいえ")));
    if (answer != screens::ConfirmationAnswer::Left)
        return;
    QFile picture(picturePath());
    // A picture that is already gone counts as deleted; only a failed removal of an existing file
    // is reported.
    if (picture.exists() && !picture.remove()) {
        m_context.messages->information(QStringLiteral("画像ファイルの削除に失敗しました") + u'\r' + picture.errorString());
        return;
    }
    m_context.messages->information(QStringLiteral("画像ファイルを削除しました"));
    m_command7->setEnabled(false);
}

bool S_Touroku::confirmLeaving()
{
    const screens::ConfirmationAnswer answer = m_context.confirmation->ask(ConfirmationRequest::question(
        QStringLiteral("商品情報の登録を終了します"), QStringLiteral("よろしいですか？"), QStringLiteral("はい"),
        QStringLiteral("いいえ")));
    // Only the left button confirms leaving.
    return answer == screens::ConfirmationAnswer::Left;
}

void S_Touroku::returnToMenu()
{
    if (!confirmLeaving())
        return;
    // m_leaving is set before close() so that closeEvent does not ask a second time.
    m_leaving = true;
    close();
}

// The window's close box asks as "メインメニューへ戻る" does: unsaved edits are
// never dropped without a word.
void S_Touroku::closeEvent(QCloseEvent *event)
{
    // No question is asked when leaving was already confirmed or the screen ended while opening. A
    // refusal ignores the event and keeps the window open.
    if (!m_leaving && !m_ended && !confirmLeaving()) {
        event->ignore();
        return;
    }
    // This is set here too, so any further close event after an agreed close does not ask again.
    m_leaving = true;
    QWidget::closeEvent(event);
}

} // namespace screens
