/*
 * Opens the products a screen works on, from the context's source or from this workstation's
 * folder and USB drive, and falls back to a store built from the error, so callers never get null.
 */
#include "screens/common/productaccess.h"

#include "platform/messagesink.h"
#include "platform/removabledrive.h"
#include "store/productstores.h"

namespace screens {

std::shared_ptr<const store::ProductStore> openProducts(const AppContext &context, const store::UserSettings &settings)
{
    QString error;
    std::shared_ptr<const store::ProductStore> products;
    if (context.products) {
        products = context.products->open(settings, &error);
    } else {
        const platform::RemovableDriveFinder *drive = context.drive;
        products = store::WorkstationProducts(context.workDir, [drive] { return drive ? drive->usbRoot() : QString(); })
                       .open(settings, &error);
    }
    if (products)
        return products;
    // The error is told once here, and the same text goes into the fallback store.
    context.messages->information(error);
    return std::make_shared<store::UnavailableProducts>(error);
}

QString copyNotice(const store::CopySource &copy)
{
    return store::offlineNotice(copy) + QStringLiteral("\r保存と削除は、商品カタログに接続できるまでできません");
}

} // namespace screens
