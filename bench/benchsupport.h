#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// Notes when a window has been painted for the first time.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) { window->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// One line of figures: the fastest, the median and the slowest run.
inline void report(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s min %7.1f ms  median %7.1f ms  max %7.1f ms  (%zu runs)\n", what, ms.front(), ms[ms.size() / 2],
                ms.back(), ms.size());
}

} // namespace bench

#include "store/cataloguesettings.h"
#include "store/productcatalogue.h"
#include "store/textfile.h"
#include "tests/support/catalogueserver.h"

#include <QTemporaryDir>

#include <memory>

namespace bench {

// With "--catalogue": the product file of `workDir` moved into a catalogue on
// a private PostgreSQL server of the benchmark's own, and catalogue.ini
// pointing there, so the screens open on the catalogue. The workstation has
// no copy yet; its first read fetches every product.
struct CatalogueSetUp
{
    testsupport::PrivateServer server;
    std::unique_ptr<testsupport::TestDatabase> database;
};

inline std::unique_ptr<CatalogueSetUp> moveIntoCatalogue(const QString &workDir)
{
    auto setUp = std::make_unique<CatalogueSetUp>();
    if (!setUp->server.ok())
        return nullptr;
    setUp->database = std::make_unique<testsupport::TestDatabase>(setUp->server.address());
    store::CatalogueSettings settings;
    settings.conninfo = setUp->database->conninfo();
    QTemporaryDir loader;
    const store::FileContent file = store::readWholeFile(workDir + QStringLiteral("/商品情報.tsv"));
    if (!setUp->database->ok() || !store::ProductCatalogue(settings, loader.path()).importContent(file.bytes).ok
        || !store::writeCatalogueSettings(workDir, settings).isEmpty())
        return nullptr;
    QFile::remove(workDir + QStringLiteral("/商品情報.tsv"));
    return setUp;
}

inline bool wantsCatalogue(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--catalogue") == 0)
            return true;
    }
    return false;
}

} // namespace bench
