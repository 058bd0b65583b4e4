#pragma once

#include "check/finding.h"
#include "store/productrecord.h"
#include "store/usersettings.h"

#include <QDate>
#include <QHash>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace engine {
class LabelRenderer;
}

namespace check {

// Whether a product's label fits on the label. The label is composed as the
// issuing screen prints it, with the printer and start positions of the
// settings, into a recording of where everything lands, and what is drawn is
// compared with the label's own rectangle at those start positions (the
// label, not the page): 45 × 65 mm standing, 65 × 45 mm lying, 38 × 28 mm
// for the small label, from the top left corner of its first row. A printer
// of the 2130 family does not draw past its last line but leaves the text
// out, which cuts a field off all the same.
//
// Nothing is printed, no printer is opened and no file is read or written:
// one LabelFit composes label after label with the same renderer.
class LabelFit
{
public:
    explicit LabelFit(const store::UserSettings &settings);
    ~LabelFit();
    LabelFit(const LabelFit &) = delete;
    LabelFit &operator=(const LabelFit &) = delete;

    // The label-overflow finding, naming the first field that does not fit,
    // or none when the whole label fits: an error when a mandatory item is
    // cut off, a warning when only the rest is. A label of no known size fits.
    std::optional<Finding> check(const store::ProductRecord &record, const QDate &date);

private:
    class Printer;
    class Target;
    class Messages;
    struct Outcome;
    Outcome compose(const store::ProductRecord &record, const QDate &date, int fieldsKept, bool withMarks);

    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<Target> m_target;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<engine::LabelRenderer> m_renderer;
    QHash<QString, QRectF> m_rectangles; // by label size
};

} // namespace check
