// The game in a browser page. The store's folder is read back from the browser's storage
// first; then the game launches and the browser's frame callback runs it.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "apps/driver/DumpRegistry.h"
#include "apps/driver/SceneName.h"
#include "apps/twinstalks/BootApplication.h"
#include "apps/twinstalks/GameDump.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/core/View.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/platform/PreferredLocales.h"
#include "engine/platform/WebPlatform.h"
#include "game/app/Language.h"
#include "game/app/Product.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/UrlOpener.h"

namespace {

using engine::Stage;

// Where --preload-file puts the assets, and where the browser's storage is mounted.
constexpr const char* ASSET_FOLDER = "/assets";
constexpr const char* STORE_FOLDER = "/twinstalks";

// Every named button on screen with its centre in design units, so that a test taps where a
// player would.
void buttons(const engine::Node* node, twinstalks::JsonWriter& w) {
    for (const auto& child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* item = dynamic_cast<const engine::MenuItem*>(child.get()); item && !item->getName().empty()) {
            const engine::Size size = item->getContentSize();
            const engine::Vec2 centre = item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
            w.beginObject();
            w.key("name");
            w.value(item->getName());
            w.key("x");
            w.value(centre.x);
            w.key("y");
            w.value(centre.y);
            w.endObject();
        }
        buttons(child.get(), w);
    }
}

twinstalks::DumpRegistry& dumps() {
    static twinstalks::DumpRegistry registry;
    return registry;
}

void launch() {
    engine::Store::setFileKind(Product::STORE_KIND);
    engine::Store::getInstance()->open(STORE_FOLDER);
    // The browser's languages (SDL reads navigator.languages).
    Language::getInstance()->setSystemLocales(engine::PreferredLocales::get());
    engine::Random::seed(static_cast<uint64_t>(emscripten_get_now() * 1000.0));
    engine::FileUtils::getInstance()->setSearchPaths({ASSET_FOLDER});
    installDesktopHost();
    // Rate and Like open their pages in a new tab, not through a desktop program.
    UrlOpener::setLauncher([](const std::vector<std::string>& argv) {
        return !argv.empty() && engine::WebPlatform::openInNewTab(argv.back());
    });

    static twinstalks::BootApplication app;
    std::string error;
    engine::WebPlatform::Options options;
    options.defaultTitle = Product::TITLE;
    if (!engine::WebPlatform::getInstance()->run(app, options, &error))
        EM_ASM({ console.error('twinstalks: ' + UTF8ToString($0)); }, error.c_str());
}

}  // namespace

extern "C" {
// The game's state as one JSON object (the automation driver's dump, plus the scene and the
// page's own counters), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* twinstalks_web_dump() {
    static std::string line;
    line = dumps().dump();
    return line.c_str();
}
}

int main() {
    twinstalks::GameDump::add(dumps());
    dumps().add("scene", [](twinstalks::JsonWriter& w) {
        w.value(twinstalks::SceneName::of(Stage::getInstance()->getRunningScene()));
    });
    dumps().add("frames", [](twinstalks::JsonWriter& w) {
        w.value(static_cast<long long>(engine::WebPlatform::getInstance()->getFrameCount()));
    });
    dumps().add("view", [](twinstalks::JsonWriter& w) {
        const engine::View* view = Stage::getInstance()->getView();
        w.beginObject();
        w.key("pixelsWide");
        w.value(view ? view->getFrameSize().width : 0.0f);
        w.key("pixelsHigh");
        w.value(view ? view->getFrameSize().height : 0.0f);
        w.key("visibleWide");
        w.value(Stage::getInstance()->getVisibleSize().width);
        w.key("visibleHigh");
        w.value(Stage::getInstance()->getVisibleSize().height);
        w.endObject();
    });
    dumps().add("buttons", [](twinstalks::JsonWriter& w) {
        w.beginArray();
        if (const engine::Scene* scene = Stage::getInstance()->getRunningScene()) buttons(scene, w);
        w.endArray();
    });
    dumps().add("animating", [](twinstalks::JsonWriter& w) { w.value(Stage::getInstance()->isAnimating()); });
    engine::WebPlatform::mountPersistentFolder(STORE_FOLDER, launch);
    return 0;
}
