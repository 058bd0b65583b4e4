#include "screens/issuing/labelchecknotice.h"

#include "check/checkmessages.h"
#include "check/labelcheck.h"

namespace screens {

LabelCheckNotice::LabelCheckNotice(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("LabelCheckNotice"));
    setAccessibleDescription(check::noticeDescription());
    setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The screen opens with the notice's room kept, so nothing moves when it
    // appears; the whole of a longer message is its tooltip.
    setFixedHeight(fontMetrics().lineSpacing() * kLines + 2 * margin() + 4);
    QSizePolicy keep = sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    setSizePolicy(keep);
    hide();
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &LabelCheckNotice::checkNow);
}

LabelCheckNotice::~LabelCheckNotice() = default;

void LabelCheckNotice::start(const store::UserSettings &settings, std::function<NoticeSubject()> subject)
{
    m_checker = std::make_unique<check::LabelChecker>(settings);
    m_subject = std::move(subject);
}

void LabelCheckNotice::scheduleCheck()
{
    if (m_checker)
        m_pause.start();
}

void LabelCheckNotice::checkNow()
{
    m_pause.stop();
    QString notice;
    if (m_checker && m_subject) {
        const NoticeSubject subject = m_subject();
        // A base date that names no day has been said already; nothing to add.
        if (subject.product && subject.date.isValid())
            notice = check::errorNotice(m_checker->check(*subject.product, subject.date));
    }
    setText(notice);
    setToolTip(notice);
    setVisible(!notice.isEmpty());
}

} // namespace screens
