#pragma once

#include "store/productrecord.h"
#include "store/usersettings.h"

#include <QListWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace check {
class LabelChecker;
}

namespace platform {
class Clock;
}

namespace screens {

// "表示チェック": what the label check finds on the product in the form, for
// today. It checks once typing pauses, so a keystroke never waits for it.
// Each entry says how much it matters (errors in red) and what is wrong;
// choosing one asks for its field. A label with nothing wrong says so.
class LabelCheckList final : public QListWidget
{
    Q_OBJECT

public:
    explicit LabelCheckList(QWidget *parent = nullptr);
    ~LabelCheckList() override;

    // What to check: the form's product, as `form` gives it, composed for the
    // printer and start positions of `settings`, dated by `clock`.
    void start(const store::UserSettings &settings, const platform::Clock *clock,
               std::function<store::ProductRecord()> form);

    // The form changed: check it once the typing pauses.
    void scheduleCheck();
    // Check it now.
    void checkNow();

    // The pause after the last change before the check runs.
    static constexpr int kPauseMs = 250;

signals:
    // An entry was chosen: the record's name of the field it is about.
    void fieldChosen(const QString &field);

private:
    void choose(QListWidgetItem *item);

    std::unique_ptr<check::LabelChecker> m_checker;
    const platform::Clock *m_clock = nullptr;
    std::function<store::ProductRecord()> m_form;
    QTimer m_pause;
};

} // namespace screens
