/*
 * Shows, as a list, what the label checker finds for the product in the registration form, dated
 * today by the given clock. Until start is called, scheduleCheck and checkNow do nothing. Each
 * edit restarts one single-shot timer, so the check runs once after typing pauses. Each entry
 * stores its field name, so clicking or activating it emits fieldChosen.
 */
#include "screens/registration/labelchecklist.h"

#include "check/checkmessages.h"
#include "check/labelcheck.h"
#include "platform/clock.h"

namespace screens {
namespace {

// The record's name of the field an entry is about.
constexpr int kFieldRole = Qt::UserRole;

} // namespace

LabelCheckList::LabelCheckList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("LabelCheck"));
    setAccessibleName(check::noticeDescription());
    setWordWrap(true);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &LabelCheckList::checkNow);
    connect(this, &QListWidget::itemClicked, this, &LabelCheckList::choose);
    connect(this, &QListWidget::itemActivated, this, &LabelCheckList::choose);
}

LabelCheckList::~LabelCheckList() = default;

void LabelCheckList::start(const store::UserSettings &settings, const platform::Clock *clock,
                           std::function<store::ProductRecord()> form)
{
    m_checker = std::make_unique<check::LabelChecker>(settings);
    m_clock = clock;
    m_form = std::move(form);
    // Checks at once, so the list is filled as soon as the form is known rather than staying empty
    // until the first edit.
    checkNow();
}

void LabelCheckList::scheduleCheck()
{
    if (m_checker)
        m_pause.start();
}

void LabelCheckList::checkNow()
{
    // Stopping the timer keeps a direct call from being followed by a second, redundant check when
    // a scheduled one was still pending.
    m_pause.stop();
    if (!m_checker || !m_form || !m_clock)
        return;
    const QList<check::Finding> findings = m_checker->check(m_form(), m_clock->now().date());
    clear();
    if (findings.isEmpty()) {
        addItem(check::nothingFoundMessage());
        return;
    }
    for (const check::Finding &finding : findings) {
        auto *item = new QListWidgetItem(check::listEntry(finding), this);
        item->setData(kFieldRole, finding.field);
        item->setToolTip(finding.message);
        if (finding.severity == check::Severity::Error)
            item->setForeground(QColor(255, 0, 0));
    }
}

void LabelCheckList::choose(QListWidgetItem *item)
{
    const QString field = item ? item->data(kFieldRole).toString() : QString();
    if (!field.isEmpty())
        emit fieldChosen(field);
}

} // namespace screens
