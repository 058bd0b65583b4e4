/*
 * Picks the product store for a workstation: the catalogue when its settings name one, or else the
 * product file in the data folder.
 */
#include "store/productstores.h"

#include "store/cataloguesettings.h"
#include "store/datalocation.h"
#include "store/productcatalogue.h"
#include "store/productfile.h"

namespace store {

std::shared_ptr<const ProductStore> openProductStore(const QString &workDir, const UserSettings &settings,
                                                     const QString &usbRoot, QString *error)
{
    const std::optional<CatalogueSettings> catalogue = readCatalogueSettings(workDir, error);
    if (!catalogue)
        return nullptr;
    if (catalogue->usesCatalogue())
        return std::make_shared<ProductCatalogue>(*catalogue, workDir);
    // The data folder is worked out only when there is no catalogue, from the user's data-location
    // setting and the USB root.
    return std::make_shared<ProductFile>(productFilePaths(dataFolder(workDir, settings.dataLocation, usbRoot)));
}

} // namespace store
