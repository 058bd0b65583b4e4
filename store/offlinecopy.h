#pragma once

#include "store/filelock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>
#include <optional>

namespace store {

// The workstation's copy of the catalogue's products: "商品カタログ.tsv" in
// the working folder, a normal product file, rewritten whenever a read of
// the catalogue finds it changed. When the server cannot be reached, the
// issuing screen and the command line print from it. "catalogue.state"
// beside it says which catalogue, at which revision and when the copy was
// last found current, and since when the server has not answered.
inline constexpr QStringView kCatalogueCopyFileName = u"商品カタログ.tsv";
inline constexpr QStringView kCatalogueStateFileName = u"catalogue.state";

struct CopyState
{
    QString conninfo;     // the catalogue the copy is of, as catalogue.ini names it
    QString catalogueId;  // and its identity
    qint64 revision = -1; // the catalogue's revision the copy holds
    QDateTime current;    // when the copy was last found to be the catalogue's content
    QDateTime offlineSince; // invalid while the server answers

    // key=value lines; unknown keys are skipped.
    QByteArray text() const;
    static CopyState fromText(QByteArrayView text);
};

class OfflineCopy
{
public:
    explicit OfflineCopy(const QString &workDir, std::chrono::milliseconds lockWait = std::chrono::milliseconds(2000));

    QString path() const { return m_copy; }

    CopyState readState() const;
    // The copy's content, when there is one that belongs to `state`.
    std::optional<QByteArray> readContent() const;

    // Writes the content and then the state, holding the copy's lock for
    // both, so that the state never names a copy not yet written. A copy of
    // a later revision of the same catalogue, which another program of this
    // workstation wrote meanwhile, is kept. Empty on success, otherwise why not.
    QString write(QByteArrayView content, const CopyState &state) const;
    // Changes the state as it stands in the file, under the same lock.
    QString changeState(const std::function<void(CopyState &)> &change) const;

private:
    QString m_copy;
    QString m_work;
    QString m_lock;
    QString m_state;
    QString m_stateWork;
    std::chrono::milliseconds m_lockWait;
};

} // namespace store
