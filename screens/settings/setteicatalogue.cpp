// The settings screen's choice of where the products live: the product file,
// as before, or a catalogue on a PostgreSQL server named by a connection
// string, with "接続確認" to see whether it answers.
#include "screens/settings/settei.h"

#include "engine/render/labeljob.h"
#include "platform/messagesink.h"
#include "store/cataloguesettings.h"
#include "store/conninfo.h"
#include "store/productcatalogue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace screens {
namespace {

// Combo5's entries in index order: 0 is the product file and 1 the catalogue. The other functions
// here test the index, not the text, so this order must stay.
const QString kProductFileHome = QStringLiteral("商品情報ファイル");
const QString kCatalogueHome = QStringLiteral("商品カタログ(PostgreSQL)");

} // namespace

// buildControls calls this before it places Combo5, Text6 and Command5 in the form, so all three
// must exist once it returns.
void Settei::buildCatalogueControls()
{
    m_combo5 = new QComboBox(this);
    m_combo5->setObjectName(QStringLiteral("Combo5"));
    m_combo5->addItems({kProductFileHome, kCatalogueHome});
    m_text6 = new QLineEdit(this);
    m_text6->setObjectName(QStringLiteral("Text6"));
    m_text6->setPlaceholderText(QStringLiteral("host=… dbname=… user=…　または　service=…"));
    m_text6->setMinimumWidth(320);
    QFont boxFont = m_text6->font();
    boxFont.setFamily(QString::fromUtf16(engine::kPrinterFont));
    m_text6->setFont(boxFont);
    m_command5 = new QPushButton(QStringLiteral("接続確認"), this);
    m_command5->setObjectName(QStringLiteral("Command5"));
    m_command5->setAutoDefault(true);
    // Any change of the box, by the user or by showCatalogueSettings, enables or disables the
    // connection string and its check.
    connect(m_combo5, &QComboBox::currentIndexChanged, this, &Settei::applyProductsHome);
    connect(m_command5, &QPushButton::clicked, this, &Settei::probeCatalogue);
}

void Settei::showCatalogueSettings()
{
    QString error;
    const std::optional<store::CatalogueSettings> read = store::readCatalogueSettings(m_context.workDir, &error);
    if (!read)
        m_context.messages->information(error);
    // A catalogue.ini that cannot be read is reported, and the screen goes on with default-built
    // settings.
    m_openedCatalogue = read.value_or(store::CatalogueSettings{});
    m_text6->setText(m_openedCatalogue.conninfo);
    m_combo5->setCurrentIndex(m_openedCatalogue.usesCatalogue() ? 1 : 0);
    // Setting the index the box already has emits no currentIndexChanged, so the enabled states
    // are set here directly either way.
    applyProductsHome();
}

void Settei::applyProductsHome()
{
    const bool catalogue = m_combo5->currentIndex() == 1;
    m_text6->setEnabled(catalogue);
    m_command5->setEnabled(catalogue);
}

store::CatalogueSettings Settei::formCatalogue() const
{
    // Starting from the settings read at opening keeps every field other than conninfo. Choosing
    // the product file clears the string, and a typed "  host=a " becomes "host=a".
    store::CatalogueSettings settings = m_openedCatalogue;
    settings.conninfo = m_combo5->currentIndex() == 1 ? m_text6->text().trimmed() : QString();
    return settings;
}

void Settei::probeCatalogue()
{
    // A malformed string is reported without trying the server. The probe itself goes through
    // formCatalogue, which trims.
    const store::ConnInfo parsed = store::parseConnInfo(m_text6->text());
    if (!parsed.ok) {
        m_context.messages->information(parsed.message);
        return;
    }
    // The probe runs on this thread and blocks until it returns, so the disabled button is painted
    // first.
    m_command5->setEnabled(false);
    m_command5->repaint();
    const store::CatalogueStatus status = store::probeCatalogue(formCatalogue());
    m_command5->setEnabled(true);
    m_context.messages->information(status.message);
}

// A catalogue newly chosen must answer and be ours (or an empty database,
// which gets its tables now) before anything is written.
bool Settei::prepareCatalogue(const store::CatalogueSettings &wanted)
{
    // Keeping the product file, or an unchanged string, means a save never touches the server.
    if (!wanted.usesCatalogue() || wanted.conninfo == m_openedCatalogue.conninfo)
        return true;
    const store::ConnInfo parsed = store::parseConnInfo(wanted.conninfo);
    if (!parsed.ok) {
        m_context.messages->information(parsed.message);
        return false;
    }
    // save calls this before user.dat is written, so a failure here leaves both files unwritten.
    const store::FileResult prepared = store::ProductCatalogue(wanted, m_context.workDir).prepare();
    if (!prepared) {
        m_context.messages->information(QStringLiteral("商品カタログを設定できませんでした") + u'\r' + prepared.message);
        return false;
    }
    return true;
}

bool Settei::writeCatalogue(const store::CatalogueSettings &wanted)
{
    // save calls this only after user.dat is written, so a failure here leaves user.dat saved and
    // catalogue.ini not.
    if (wanted.conninfo == m_openedCatalogue.conninfo)
        return true;
    const QString error = store::writeCatalogueSettings(m_context.workDir, wanted);
    if (!error.isEmpty()) {
        m_context.messages->information(error);
        return false;
    }
    // The written settings become the baseline, so a second save with the same string writes
    // nothing.
    m_openedCatalogue = wanted;
    return true;
}

} // namespace screens
