/*
 * Keeps scripted test printers in the order added, each with a shared record; open() hands a
 * FakePrinter the script and that same record, so what every opened printer does gathers where
 * record() reads it.
 */
#include "platform/fakeprintersystem.h"

#include "platform/fakeprinter.h"
#include "platform/fonts.h"
#include "platform/paperform.h"

namespace platform {

FakePrinterSystem::FakePrinterSystem()
{
    // Font substitutions are installed as soon as the system is built, before any printer can be
    // opened.
    installFontSubstitutions();
}

FakePrinterSystem::~FakePrinterSystem() = default;

void FakePrinterSystem::addPrinter(const FakePrinterScript &script)
{
    m_printers.append({script, std::make_shared<FakePrinterRecord>()});
}

FakePrinterScript *FakePrinterSystem::script(const QString &name)
{
    // With two printers of one name, lookups here and in record() and open() find the first.
    for (Entry &entry : m_printers) {
        if (entry.script.name == name)
            return &entry.script;
    }
    return nullptr;
}

const FakePrinterRecord &FakePrinterSystem::record(const QString &name) const
{
    for (const Entry &entry : m_printers) {
        if (entry.script.name == name)
            return *entry.record;
    }
    // Any unknown name gets the one member record kept for that case.
    return m_empty;
}

QList<PaperForm> FakePrinterSystem::labelPrinterForms()
{
    return numberPaperForms(labelPrinterMedia());
}

QStringList FakePrinterSystem::printerNames() const
{
    QStringList names;
    for (const Entry &entry : m_printers)
        names.append(entry.script.name);
    return names;
}

std::unique_ptr<Printer> FakePrinterSystem::open(const QString &deviceName)
{
    for (const Entry &entry : m_printers) {
        if (entry.script.name == deviceName) {
            // The record sits behind a shared pointer, so its count can change through a const
            // entry.
            ++entry.record->timesOpened;
            return std::make_unique<FakePrinter>(entry.script, entry.record);
        }
    }
    return nullptr;
}

} // namespace platform
