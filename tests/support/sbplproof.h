#pragma once

// Labels as they come out of the SBPL driver, side by side with the PDF
// the same job is drawn from: one dot a pixel, black or white, for the
// driver's tests through the private spooler.

#include "platform/clock.h"
#include "platform/cupsprintersystem.h"
#include "tests/spooler/pdfprobe.h"
#include "tests/support/sbplreader.h"
#include "tests/support/spooler.h"

#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace testsupport {

// Whether the test spooler has the queues of our SBPL driver, as
// scripts/test.sh starts it with the build's driver folder.
inline bool sbplQueuesRunning()
{
    return !qEnvironmentVariableIsEmpty("SAKURABE_TEST_SBPL_QUEUES");
}

inline constexpr char kNoSbplQueues[] =
    "the test spooler has no SBPL queues: start it with the build's driver folder (scripts/test.sh does)";

// The heads of the SATO printers print 8 and 12 dots a millimetre.
inline int labelDots(int mm, int dpi)
{
    return mm * (dpi == 203 ? 8 : 12);
}

// A golden label's product (tests/data/<folder>/record.json) as JSON for
// `sakurabe-cli products save`, under the registration number `number`.
inline QByteArray goldenRecord(const QString &folder, const QString &number = QStringLiteral("0001"))
{
    QFile file(QStringLiteral(SAKURABE_SOURCE_DIR "/tests/data/") + folder + QStringLiteral("/record.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString json = QString::fromUtf8(file.readAll());
    json.replace(QRegularExpression(QStringLiteral("\"number\": \"\\d+\"")), QStringLiteral("\"number\": \"%1\"").arg(number));
    return json.toUtf8();
}

// The paper form number, four digits, the program gives the queue's medium
// named `name` ("38 x 28 mm Label"); "0000" when the queue has none.
inline QString paperNumber(const QString &queue, const QString &name)
{
    platform::FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 7))};
    QTemporaryDir pdf;
    platform::CupsPrinterSystem system(clock, pdf.path());
    int number = 0;
    if (const std::unique_ptr<platform::Printer> printer = system.open(queue)) {
        for (const platform::PaperForm &form : printer->paperForms())
            if (form.name == name)
                number = form.number;
    }
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

struct DotPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots; // 1 black, row by row

    DotPicture() = default;
    DotPicture(int w, int h) : width(w), height(h), dots(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}
    explicit DotPicture(const SbplLabel &label) : width(label.width), height(label.length), dots(label.dots) {}

    bool black(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<std::size_t>(y) * width + x];
    }
    long long ink() const { return std::count(dots.begin(), dots.end(), std::uint8_t(1)); }

    QRect inkBox() const
    {
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (dots[static_cast<std::size_t>(y) * width + x]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // The part in `box`; dots outside the picture are white.
    DotPicture cropped(const QRect &box) const
    {
        DotPicture out(box.width(), box.height());
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                out.dots[static_cast<std::size_t>(y) * out.width + x] = black(box.x() + x, box.y() + y) ? 1 : 0;
        return out;
    }

    // Black dots outside `box`.
    long long inkOutside(const QRect &box) const
    {
        long long count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (dots[static_cast<std::size_t>(y) * width + x] && !box.contains(x, y))
                    ++count;
        return count;
    }

    // White around it, as a scanner wants a quiet zone.
    QImage image(int margin = 40) const
    {
        QImage out(width + 2 * margin, height + 2 * margin, QImage::Format_Grayscale8);
        out.fill(255);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (dots[static_cast<std::size_t>(y) * width + x])
                    out.setPixel(x + margin, y + margin, qRgb(0, 0, 0));
        return out;
    }
};

// The pages of a PDF as the spooler's PDF-to-raster step makes them for a
// printer of `dpi`: Ghostscript's CUPS raster device, one bit a dot, black 1.
inline QList<DotPicture> renderPdf(const QString &pdf, int dpi, const QString &folder)
{
    QList<DotPicture> pages;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return pages;
    const QString rasterPath = folder + QStringLiteral("/pages.ras");
    QProcess render;
    render.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                        QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=cups"),
                                        QStringLiteral("-r%1").arg(dpi), QStringLiteral("-dcupsBitsPerColor=1"),
                                        QStringLiteral("-dcupsColorSpace=3"), QStringLiteral("-sOutputFile=") + rasterPath,
                                        pdf});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return pages;
    const int fd = ::open(QFile::encodeName(rasterPath).constData(), O_RDONLY);
    if (fd < 0)
        return pages;
    cups_raster_t *raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t header;
    while (raster && cupsRasterReadHeader2(raster, &header)) {
        DotPicture page(int(header.cupsWidth), int(header.cupsHeight));
        std::vector<unsigned char> row(header.cupsBytesPerLine);
        for (int y = 0; y < page.height; ++y) {
            if (cupsRasterReadPixels(raster, row.data(), header.cupsBytesPerLine) != header.cupsBytesPerLine)
                break;
            for (int x = 0; x < page.width; ++x)
                page.dots[static_cast<std::size_t>(y) * page.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
        pages.append(page);
    }
    if (raster)
        cupsRasterClose(raster);
    ::close(fd);
    return pages;
}

// How alike two pictures are, each cropped to its own ink and laid on the
// other by their top left corners, then moved by up to two dots each way to
// where they agree best: two renderings of one page may differ by a fraction
// of a dot in where the page begins.
struct Likeness
{
    long long inkA = 0;
    long long inkB = 0;
    long long common = 0;
    QPoint shift; // of B against A, where they agree best
    double shareOfA() const { return inkA ? double(common) / double(inkA) : 0; }
    double shareOfB() const { return inkB ? double(common) / double(inkB) : 0; }
    double inkDifference() const
    {
        return std::max(inkA, inkB) ? double(std::llabs(inkA - inkB)) / double(std::max(inkA, inkB)) : 0;
    }
};

inline Likeness likeness(const DotPicture &a, const DotPicture &b)
{
    const DotPicture ca = a.cropped(a.inkBox());
    const DotPicture cb = b.cropped(b.inkBox());
    Likeness result;
    result.inkA = ca.ink();
    result.inkB = cb.ink();
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            long long common = 0;
            for (int y = 0; y < ca.height; ++y)
                for (int x = 0; x < ca.width; ++x)
                    if (ca.dots[static_cast<std::size_t>(y) * ca.width + x] && cb.black(x + dx, y + dy))
                        ++common;
            if (common > result.common) {
                result.common = common;
                result.shift = QPoint(dx, dy);
            }
        }
    }
    return result;
}

// What a barcode scanner reads on the picture: "EAN-13:4901234567894", one
// line a symbol, or an empty string.
inline QString scanBarcode(const DotPicture &picture, const QString &pngPath)
{
    if (!picture.image().save(pngPath))
        return {};
    return runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), pngPath}).trimmed();
}

inline SbplDocument readSbplFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, "cannot read " + path.toStdString()};
    const QByteArray bytes = file.readAll();
    return readSbpl(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace testsupport
