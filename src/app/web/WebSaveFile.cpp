// The page has no save files: its save is the browser's storage (engine::BrowserStore), opened by
// the page itself. A session asked for a save file in the page is told so.
#include "app/session/SavePath.h"

namespace app {

std::unique_ptr<engine::KeyValueStore> OpenSave(const std::string& path) {
    throw engine::StoreError("cannot open the save file " + path +
                             ": in the browser the save is kept in the browser's storage");
}

}  // namespace app
