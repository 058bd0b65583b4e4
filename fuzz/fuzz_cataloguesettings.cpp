// catalogue.ini, catalogue.state and a typed connection string as any bytes:
// each reads without harm, and what is read is written and read back alike.
#include "fuzz/fuzzsupport.h"

#include "store/cataloguesettings.h"
#include "store/conninfo.h"
#include "store/offlinecopy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzzsupport;
    const QByteArrayView content = bytesOf(data, size);
    const QString text = QString::fromUtf8(content);

    // Whatever the text holds, the timeout read must fall within kShortestTimeout to
    // kLongestTimeout.
    const store::CatalogueSettings settings = store::CatalogueSettings::fromText(text);
    check(settings.statementTimeout >= store::kShortestTimeout && settings.statementTimeout <= store::kLongestTimeout,
          "the statement timeout is bounded");
    // Round trip: the text written from what was read is read again and must give the same
    // timeout.
    const store::CatalogueSettings again = store::CatalogueSettings::fromText(settings.text());
    check(again.statementTimeout == settings.statementTimeout, "the timeout is read back");
    // The connection string is compared only after a second write and read, so it needs to settle
    // once normalized, not to pass the first round unchanged.
    check(again.conninfo == store::CatalogueSettings::fromText(again.text()).conninfo, "the connection string settles");

    // The copy state is read from the raw bytes, not from the UTF-8 decoded text, and its
    // revision, catalogue and connection string must survive writing and reading.
    const store::CopyState state = store::CopyState::fromText(content);
    const store::CopyState stateAgain = store::CopyState::fromText(state.text());
    check(stateAgain.revision == state.revision && stateAgain.catalogueId == state.catalogueId
              && stateAgain.conninfo == state.conninfo,
          "the copy's state is read back");

    const store::ConnInfo info = store::parseConnInfo(text);
    if (info.ok) {
        check(info.value(QStringLiteral("password")).isEmpty(), "no password is taken");
        // The string built to connect, with 5 as its second argument, must parse again;
        // connect_timeout and application_name are left out of the per-option comparison below.
        const store::ConnInfo connecting = store::parseConnInfo(store::connectionString(info, 5));
        check(connecting.ok, "what connects is a connection string");
        for (const auto &[key, value] : info.options) {
            if (key != u"connect_timeout" && key != u"application_name")
                check(connecting.value(key) == value, "every option is kept");
        }
    }
    return 0;
}
