#pragma once

#include "screens/common/appcontext.h"
#include "store/productstore.h"
#include "store/usersettings.h"

#include <memory>

namespace screens {

// The products a screen works on, found from the settings it has just read
// through the context's source: the product file or the catalogue, which the
// screen never needs to know. When they cannot be found at all the user is
// told, and the screen gets products that refuse every operation.
std::shared_ptr<const store::ProductStore> openProducts(const AppContext &context, const store::UserSettings &settings);

// What a screen that changes products says when it shows the workstation's
// copy of an unreachable catalogue: saving and deleting wait for the server.
QString copyNotice(const store::CopySource &copy);

} // namespace screens
