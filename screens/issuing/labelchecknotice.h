#pragma once

#include "store/productrecord.h"
#include "store/usersettings.h"

#include <QDate>
#include <QLabel>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace check {
class LabelChecker;
}

namespace screens {

// The product about to be printed and the day its labels are dated.
struct NoticeSubject
{
    std::optional<store::ProductRecord> product;
    QDate date;
};

// The issuing screen's word from the label check: when the product about to
// be printed has an error, a red "表示チェック: 要確認 N件" with the first of
// them; nothing otherwise. Printing goes on as it always does: the shop
// decides. Its text is what a screen reader says; it is described as
// "表示チェック". It checks once the boxes stop changing, so a keystroke
// never waits for it.
class LabelCheckNotice final : public QLabel
{
    Q_OBJECT

public:
    explicit LabelCheckNotice(QWidget *parent = nullptr);
    ~LabelCheckNotice() override;

    // The labels are composed for the printer and start positions of
    // `settings`; `subject` says what is about to be printed.
    void start(const store::UserSettings &settings, std::function<NoticeSubject()> subject);

    // The product or its boxes changed: check again shortly.
    void scheduleCheck();
    // Check now.
    void checkNow();

    static constexpr int kPauseMs = 100;
    // The lines the notice has room for.
    static constexpr int kLines = 4;

private:
    std::unique_ptr<check::LabelChecker> m_checker;
    std::function<NoticeSubject()> m_subject;
    QTimer m_pause;
};

} // namespace screens
