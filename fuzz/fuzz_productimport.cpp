// A product file as any bytes, as `catalogue import` and a restore take it:
// what is carried over are records with numbers 0001 to 9999, each once, and
// written again as a save writes them they are read back the same.
#include "fuzz/fuzzsupport.h"

#include "store/cp932.h"
#include "store/productcontent.h"
#include "store/productstore.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzzsupport;
    const store::RecordsOfContent read = store::recordsOfContent(bytesOf(data, size));
    QSet<QString> numbers;
    QByteArray written = store::emptyProductContent();
    for (const store::ProductRecord &record : read.records) {
        check(store::isRegistrationNumber(record.number), "only registration numbers are carried");
        check(!numbers.contains(record.number), "each number once");
        numbers.insert(record.number);
        written += store::toCp932(record.recordText()) + "\r\n";
    }
    if (read.problems.isEmpty()) {
        const store::RecordsOfContent again = store::recordsOfContent(written);
        check(again.problems.isEmpty() && again.records.size() == read.records.size(), "written records read back");
        for (qsizetype i = 0; i < read.records.size(); ++i)
            check(again.records.at(i).recordText() == read.records.at(i).recordText(), "each record reads back the same");
    }
    return 0;
}
