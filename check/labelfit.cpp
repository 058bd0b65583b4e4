#include "check/labelfit.h"

#include "check/checkmessages.h"
#include "check/mandatoryitems.h"
#include "engine/compose/composelabel.h"
#include "engine/render/drawtarget.h"
#include "engine/render/expirydate.h"
#include "engine/render/labeljob.h"
#include "engine/render/labellines.h"
#include "engine/render/labelrenderer.h"
#include "platform/messagesink.h"
#include "platform/printer.h"
#include "print/labeljobfill.h"
#include "store/cp932.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <array>

namespace check {
namespace {

// The engine's unit: twips per millimetre.
constexpr double kTwipsPerMm = 56.7;
// The turned barcode digits are about this wide across the label, and each
// digit about half of it along.
constexpr double kRotatedTextTwips = 142;

// The fields in the order the composers lay them out, and how a field is
// left off a label: empty, or for the expiry block its title "表示しない".
struct LaidOutField
{
    const char *name;
    std::array<engine::LabelJob::Slot, 2> parts;
};

constexpr std::array<LaidOutField, 11> kLaidOut{{
    {"productName", {engine::LabelJob::ProductName, engine::LabelJob::ProductName}},
    {"categoryName", {engine::LabelJob::CategoryName, engine::LabelJob::CategoryName}},
    {"ingredients", {engine::LabelJob::Ingredients, engine::LabelJob::Ingredients}},
    {"netContent", {engine::LabelJob::NetContent, engine::LabelJob::NetContentUnit}},
    {"expiryTitle", {engine::LabelJob::ExpiryTitle, engine::LabelJob::ExpiryTitle}},
    {"storage", {engine::LabelJob::Storage, engine::LabelJob::Storage}},
    {"spare1", {engine::LabelJob::Spare1, engine::LabelJob::Spare1}},
    {"spare2", {engine::LabelJob::Spare2, engine::LabelJob::Spare2}},
    {"responsible", {engine::LabelJob::Responsible, engine::LabelJob::Responsible}},
    {"spare3", {engine::LabelJob::Spare3, engine::LabelJob::Spare3}},
    {"remarks", {engine::LabelJob::Remarks, engine::LabelJob::Remarks}},
}};

void leaveOff(engine::LabelJob &job, const LaidOutField &field)
{
    for (const engine::LabelJob::Slot part : field.parts)
        job[part].clear();
    if (field.parts.front() == engine::LabelJob::ExpiryTitle)
        job[engine::LabelJob::ExpiryTitle] = QStringLiteral("表示しない");
}

bool takesRoom(const store::ProductRecord &record, const LaidOutField &field)
{
    const QString name = QString::fromLatin1(field.name);
    if (name == u"netContent")
        return !record.netContent.isEmpty() || !record.netContentUnit.isEmpty();
    // The expiry block is left off by its title alone.
    if (name == u"expiryTitle")
        return !engine::expiryHidden(record.expiryTitle);
    const std::optional<size_t> index = store::productFieldIndex(name);
    return !index || !(record.*store::kProductFields[*index]).isEmpty();
}

QRectF labelRectangle(const engine::LabelRenderer &r)
{
    const QString size = r.labelSize();
    if (size == engine::kLandscapeLabel)
        return QRectF(r.landscapeOriginX, r.landscapeOriginY + r.boxCursorY, 65 * kTwipsPerMm, 45 * kTwipsPerMm);
    if (size == engine::kSmallLabel)
        return QRectF(r.originX, r.originY + r.boxCursorY, 38 * kTwipsPerMm, 28 * kTwipsPerMm);
    return QRectF(r.originX, r.originY + r.boxCursorY, 45 * kTwipsPerMm, 65 * kTwipsPerMm);
}

} // namespace

// The printer of the settings as far as the label's layout asks about it:
// its name decides the printer family. It keeps its paper (a 2130 printer's
// paper switch would rewrite user.dat) and draws nothing.
class LabelFit::Printer final : public platform::Printer
{
public:
    explicit Printer(QString name) : m_name(std::move(name)) {}

    QString deviceName() const override { return m_name; }
    int resolution() const override { return 203; }
    QList<platform::PaperForm> paperForms() const override { return {}; }
    int paperSize() const override { return 0; }
    bool setPaperSize(int) override { return false; }
    bool selectPaperForm(int) override { return false; }
    int copies() const override { return m_copies; }
    void setCopies(int copies) override { m_copies = std::max(copies, 1); }
    platform::Orientation orientation() const override { return m_orientation; }
    void setOrientation(platform::Orientation orientation) override { m_orientation = orientation; }
    QPainter *painter() override
    {
        if (!m_painter.isActive())
            m_painter.begin(&m_page);
        return &m_painter;
    }
    bool newPage() override { return true; }
    bool endDocument() override { return true; }
    bool failed() const override { return false; }
    QString error() const override { return {}; }

private:
    QString m_name;
    int m_copies = 1;
    platform::Orientation m_orientation = platform::Orientation::Portrait;
    QImage m_page{1, 1, QImage::Format_Mono};
    QPainter m_painter;
};

// Where everything the label draws lands, against the label's rectangle.
// Pictures (the backgrounds and the recycling marks) are printed inside the
// label by construction and are not looked at.
class LabelFit::Target final : public engine::DrawTarget
{
public:
    void begin(const QRectF &label, double charPitch)
    {
        m_label = label;
        m_unit = charPitch / 8.0;
        crossings = 0;
    }

    engine::TargetKind kind() const override { return engine::TargetKind::Page; }

    void drawChar(double x, double y, const engine::TextStyle &style, const QString &character) override
    {
        int width = 0;
        for (qsizetype i = 0; i < character.size(); ++i) {
            char32_t c = character.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < character.size()) {
                c = QChar::surrogateToUcs4(character.at(i), character.at(i + 1));
                ++i;
            }
            width += store::cp932CharWidth(c);
        }
        // One width unit is charPitch / 8 x size twips wide; from 9 points on,
        // half a point narrower. A character is as high as its size.
        const double points = style.size <= 8 ? style.size : style.size - 0.5;
        take(QRectF(x, y, width * m_unit * points, style.size * 20.0));
    }
    void drawLine(double x1, double y1, double x2, double y2, int) override
    {
        take(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }
    void drawBox(double x1, double y1, double x2, double y2) override
    {
        take(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }
    void drawPicture(const QString &, const QImage &, double, double, double, double) override {}
    void drawRotatedText(double x, double y, const QString &text) override
    {
        const double along = text.size() * kRotatedTextTwips / 2;
        take(QRectF(x, y - along, kRotatedTextTwips, along));
    }

    int crossings = 0;

private:
    void take(const QRectF &drawn)
    {
        if (drawn.left() < m_label.left() || drawn.top() < m_label.top() || drawn.right() > m_label.right()
            || drawn.bottom() > m_label.bottom())
            ++crossings;
    }

    QRectF m_label;
    double m_unit = 74.0 / 8.0;
};

// Counts the engine's word that text was left out.
class LabelFit::Messages final : public platform::MessageSink
{
public:
    void information(const QString &text) override
    {
        if (text == QStringView(engine::kTextCutMessage))
            ++cuts;
    }
    bool question(const QString &) override { return false; }

    int cuts = 0;
};

struct LabelFit::Outcome
{
    bool composed = false;
    int crossings = 0;
    int cuts = 0;

    bool fits() const { return crossings == 0 && cuts == 0; }
};

LabelFit::LabelFit(const store::UserSettings &settings)
    : m_printer(std::make_unique<Printer>(settings.printer))
    , m_target(std::make_unique<Target>())
    , m_messages(std::make_unique<Messages>())
{
    engine::RendererServices services;
    services.printer = m_printer.get();
    services.page = m_target.get();
    services.messages = m_messages.get();
    services.settings = settings;
    // The bars are drawn, never set in the printer's font, so the recording
    // knows where they land.
    services.fontInstalled = [](const QString &) { return false; };
    m_renderer = std::make_unique<engine::LabelRenderer>(std::move(services));
}

LabelFit::~LabelFit() = default;

LabelFit::Outcome LabelFit::compose(const store::ProductRecord &record, const QDate &date, int fieldsKept,
                                    bool withMarks)
{
    engine::LabelJob job = print::fillLabelJob(
        record, print::JobKind::IssuingPrint, QDateTime(date, QTime(0, 0)),
        {QString::fromUtf16(engine::kDisplayByAddedDays), QStringLiteral("1")});
    for (size_t i = size_t(fieldsKept); i < kLaidOut.size(); ++i)
        leaveOff(job, kLaidOut[i]);
    if (!withMarks) {
        job[engine::LabelJob::Barcode].clear();
        job[engine::LabelJob::RecycleMark] = QStringLiteral("なし");
    }
    Outcome outcome;
    if (!engine::hasComposer(job))
        return outcome;
    // The label's rectangle comes from the origins a label of its size
    // starts with, which only the settings and the printer decide.
    const QString &size = job[engine::LabelJob::LabelSize];
    auto rectangle = m_rectangles.constFind(size);
    if (rectangle == m_rectangles.constEnd()) {
        m_renderer->beginLabel(job);
        rectangle = m_rectangles.insert(size, labelRectangle(*m_renderer));
    }
    m_target->begin(*rectangle, m_renderer->charPitch);
    m_messages->cuts = 0;
    outcome.composed = engine::composeLabel(*m_renderer, job);
    outcome.crossings = m_target->crossings;
    outcome.cuts = m_messages->cuts;
    return outcome;
}

std::optional<Finding> LabelFit::check(const store::ProductRecord &record, const QDate &date)
{
    constexpr int kAll = int(kLaidOut.size());
    const Outcome whole = compose(record, date, kAll, true);
    if (!whole.composed || whole.fits())
        return std::nullopt;

    // Field after field, as they are laid out: the fields whose turn adds
    // to what runs off the label are the ones cut off.
    QString first;
    QStringList cut;
    bool mandatoryCut = false;
    Outcome before;
    for (int kept = 1; kept <= kAll; ++kept) {
        // An empty field adds nothing to the label.
        if (!takesRoom(record, kLaidOut[size_t(kept - 1)]))
            continue;
        const Outcome now = compose(record, date, kept, false);
        if (now.crossings > before.crossings || now.cuts > before.cuts) {
            const QString field = QString::fromLatin1(kLaidOut[size_t(kept - 1)].name);
            if (first.isEmpty())
                first = field;
            cut.append(fieldCaption(field));
            mandatoryCut = mandatoryCut || isMandatoryItem(record, field);
        }
        before = now;
    }
    if (whole.crossings > before.crossings || whole.cuts > before.cuts) {
        const QString field = record.barcode.isEmpty() ? QStringLiteral("recycleMark") : QStringLiteral("barcode");
        if (first.isEmpty())
            first = field;
        cut.append(fieldCaption(field));
    }
    Finding finding;
    finding.code = QStringLiteral("label-overflow");
    // A label that loses only a spare line, its remarks or its marks still
    // carries what the law asks of it.
    finding.severity = mandatoryCut ? Severity::Error : Severity::Warning;
    finding.field = first;
    finding.message = overflowMessage(cut);
    return finding;
}

} // namespace check
