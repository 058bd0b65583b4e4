#pragma once

#include "store/productstore.h"
#include "store/usersettings.h"

#include <QString>

#include <memory>

namespace store {

// Where this workstation's products live: the catalogue catalogue.ini names,
// or else the product file of the data folder that user.dat line 5 and the
// USB memory drive at `usbRoot` (empty when none is present) point to. Null,
// with `error` set, when catalogue.ini cannot be read: the products are then
// nowhere rather than in a file nobody meant.
std::shared_ptr<const ProductStore> openProductStore(const QString &workDir, const UserSettings &settings,
                                                     const QString &usbRoot, QString *error = nullptr);

} // namespace store
