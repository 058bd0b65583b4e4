// Times the product operations on a catalogue of 9999 products, beside the
// same operations on a product file of 9999 products. Starts a private
// PostgreSQL server of its own (tests/pgserver/pgserver.sh), on this machine's
// unix socket, and removes it at the end. Run by hand:
//   ./bench/bench_catalogue [runs]
#include "bench/benchtiming.h"
#include "store/cp932.h"
#include "store/productcatalogue.h"
#include "store/productfile.h"
#include "tests/support/catalogueserver.h"
#include "tests/support/sampleproduct.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Every count check below compares against this number, so the store must hold exactly this many
// products between timed steps.
constexpr int kProducts = 9999;

// Builds the sample product for a number, zero-padded to four characters (7 becomes "0007", 5000
// stays "5000"). With no name given, the name carries the number, so each record differs.
store::ProductRecord product(int number, const QString &name = {})
{
    return testsupport::sampleProduct(QString::number(number).rightJustified(4, u'0'),
                                      name.isEmpty() ? QStringLiteral("品名:特製ざるそば%1号").arg(number) : name);
}

// Ends the whole bench with status 1 at the first failed step, so a row is only printed when every
// call it timed succeeded.
void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "bench_catalogue: %s failed\n", what);
        std::exit(1);
    }
}

// Prints one result row with the product file's median first and the catalogue's second, in
// milliseconds, under the column titles printed in main.
void line(const char *what, double file, double catalogue)
{
    std::printf("  %-52s %9.2f ms %9.2f ms\n", what, file, catalogue);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // With no argument there are 15 runs. A zero, negative or non-numeric argument (atoi gives 0)
    // is raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // The empty first lambda, for timings whose store needs nothing done before each run.
    const auto nothing = [] {};

    // The product file.
    QTemporaryDir fileDir;
    require(fileDir.isValid(), "temporary folder");
    const store::ProductFile file(store::productFilePaths(fileDir.path() + u'/'));
    // The whole file is built in memory as CP932 with CRLF line ends: a header line, then 9999
    // records. The same bytes are imported into the catalogue below, so both stores start with
    // identical products.
    QByteArray content = store::toCp932(store::productFileHeader()) + "\r\n";
    for (int n = 1; n <= kProducts; ++n)
        content += store::toCp932(product(n).recordText()) + "\r\n";
    QFile out(file.paths().product);
    // The written byte count is compared with the buffer size, so a short write stops the bench
    // instead of timing a truncated file.
    require(out.open(QIODevice::WriteOnly) && out.write(content) == content.size(), "writing the file");
    out.close();

    // The catalogue, loaded from the same products.
    testsupport::PrivateServer server;
    require(server.ok(), "starting the server");
    testsupport::TestDatabase database(server.address());
    // The database is created at the address of the private server, so it needs the server check
    // above to have passed first.
    require(database.ok(), "creating the database");
    store::CatalogueSettings settings;
    settings.conninfo = database.conninfo();
    QTemporaryDir shopDir;
    auto shop = std::make_unique<store::ProductCatalogue>(settings, shopDir.path(), QStringLiteral("bench"));
    require(shop->importContent(content).ok, "import");
    // Reading the full list back confirms that the import took all 9999 products before anything
    // is timed.
    require(shop->listEntries().entries.size() == kProducts, "first read");

    std::printf("9999 products, %.1f MB, median of %d runs     product file    catalogue\n", content.size() / 1e6, runs);

    // What a screen does when it opens: a store of its own, then the list.
    const double openFile = bench::medianMs(runs, nothing, [&] {
        const store::ProductFile opened(file.paths());
        require(opened.ensureProductFile().ok && opened.listEntries().entries.size() == kProducts, "file open");
    });
    const double openWithCopy = bench::medianMs(runs, nothing, [&] {
        // Opens on the same folder and name as shop, so this instance finds whatever shop has left
        // in shopDir; the row title calls this the case with a current copy.
        const store::ProductCatalogue opened(settings, shopDir.path(), QStringLiteral("bench"));
        require(opened.ensureProductFile().ok && opened.listEntries().entries.size() == kProducts, "catalogue open");
    });
    line("open: new store, ensure, list (copy current)", openFile, openWithCopy);
    const double openFirst = bench::medianMs(
        runs, [&] { QFile::remove(shop->offlineCopy().path()); },
        [&] {
            QTemporaryDir freshDir;
            const store::ProductCatalogue opened(settings, freshDir.path(), QStringLiteral("bench"));
            require(opened.listEntries().entries.size() == kProducts, "first open");
        });
    line("open on a workstation without a copy (fetch all)", openFile, openFirst);

    // Number 9998 lies near the end of the 9999, so this is a lookup of a record far from the
    // start.
    const double findFile = bench::medianMs(runs, nothing, [&] { require(file.findRecord(u"9998").recordText.has_value(), "find"); });
    const double findCatalogue = bench::medianMs(runs, nothing, [&] { require(shop->findRecord(u"9998").recordText.has_value(), "find"); });
    line("findRecord near the end", findFile, findCatalogue);
    const double listFile = bench::medianMs(runs, nothing, [&] { require(file.listEntries().entries.size() == kProducts, "list"); });
    const double listCatalogue = bench::medianMs(runs, nothing, [&] { require(shop->listEntries().entries.size() == kProducts, "list"); });
    line("listEntries, unchanged", listFile, listCatalogue);

    // Product 5000 is in the middle of the range. The save, insert and delete rows all work on it.
    const store::ProductRecord middle = product(5000);
    // 5000 already exists here, so each save overwrites it.
    const double saveFile = bench::medianMs(runs, nothing, [&] { require(file.saveRecord(middle).ok, "file save"); });
    const double saveCatalogue = bench::medianMs(runs, nothing, [&] { require(shop->saveRecord(middle).ok, "catalogue save"); });
    line("save one product (overwrite middle)", saveFile, saveCatalogue);
    // The first lambda deletes 5000, so the timed save finds it missing and must report Inserted,
    // which require checks.
    const double insertFile = bench::medianMs(
        runs, [&] { require(file.deleteRecord(u"5000").ok, "file delete"); },
        [&] { require(file.saveRecord(middle).state == store::SaveState::Inserted, "file insert"); });
    const double insertCatalogue = bench::medianMs(
        runs, [&] { require(shop->deleteRecord(u"5000").ok, "catalogue delete"); },
        [&] { require(shop->saveRecord(middle).state == store::SaveState::Inserted, "catalogue insert"); });
    line("save one new product (insert middle)", insertFile, insertCatalogue);
    // This mirrors the insert row: 5000 is saved back first, so each timed delete must remove
    // exactly one record.
    const double deleteFile = bench::medianMs(
        runs, [&] { require(file.saveRecord(middle).ok, "file re-insert"); },
        [&] { require(file.deleteRecord(u"5000").removed == 1, "file delete"); });
    const double deleteCatalogue = bench::medianMs(
        runs, [&] { require(shop->saveRecord(middle).ok, "catalogue re-insert"); },
        [&] { require(shop->deleteRecord(u"5000").removed == 1, "catalogue delete"); });
    line("delete one product", deleteFile, deleteCatalogue);
    // After the delete rows, 5000 is gone from both stores. It is saved back so that the later
    // list timings still count 9999.
    require(shop->saveRecord(middle).ok && file.saveRecord(middle).ok, "putting 5000 back");

    // After this workstation's own save the list is rebuilt from what it
    // knows; after another's, everything is fetched and the copy written.
    const double ownSaveThenList = bench::medianMs(runs, [&] { require(shop->saveRecord(middle).ok, "save"); },
                                          [&] { require(shop->listEntries().entries.size() == kProducts, "list"); });
    QTemporaryDir otherDir;
    // A second catalogue on the same database, under another name and folder, stands for another
    // workstation. Its saves are what shop's next list has to pick up.
    const store::ProductCatalogue other(settings, otherDir.path(), QStringLiteral("other"));
    const double otherSaveThenList = bench::medianMs(runs, [&] { require(other.saveRecord(middle).ok, "other save"); },
                                            [&] { require(shop->listEntries().entries.size() == kProducts, "list"); });
    // The file gets one timing, which is printed in both rows below because the file case has no
    // second workstation.
    const double fileSaveThenList = bench::medianMs(runs, [&] { require(file.saveRecord(middle).ok, "save"); },
                                           [&] { require(file.listEntries().entries.size() == kProducts, "list"); });
    line("listEntries after this workstation's save", fileSaveThenList, ownSaveThenList);
    line("listEntries after another workstation's save", fileSaveThenList, otherSaveThenList);
    return 0;
}
