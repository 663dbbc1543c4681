// The game in a browser page. The store's folder is read back from the browser's storage
// first; then the game launches and the browser's frame callback runs it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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
#include "engine/platform/WebPlatform.h"
#include "game/app/Language.h"
#include "game/app/Product.h"
#include "game/dialogs/OptionScene.h"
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

// The browser's preferred languages, most preferred first, one per line. (SDL's own locale
// support is left out of the web build of SDL, so it would answer none.)
EM_JS(char*, browserLanguagesText, (), {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    return stringToNewUTF8(Array.prototype.join.call(list, '\n'));
});

std::vector<std::string> browserLanguages() {
    std::vector<std::string> list;
    char* text = browserLanguagesText();
    std::string line;
    for (const char* c = text; c && *c; ++c) {
        if (*c == '\n') {
            if (!line.empty()) list.push_back(line);
            line.clear();
        } else {
            line += *c;
        }
    }
    if (!line.empty()) list.push_back(line);
    free(text);
    return list;
}

// ---- the language sheets ----
// Each language's lettering sheets are downloads of their own (lang/<set>/ beside the page;
// English's are ui2 and ui_words), fetched before the launch for the language the game will
// start in (the page has usually asked for them already) and later for a language the player
// switches to; the other languages' sheets never download. A sheet that cannot be fetched
// leaves the pictures that are there, as a missing sheet does on every port.

// Puts the sheets `sheets` (names without .plist, comma-separated; each a .plist and a .png)
// into the asset folder, then calls twinstalks_web_language_fetched (also when a fetch failed
// after the launch). The sheets of the language the game starts in are part of the launch: when
// they cannot be had the page says so and offers to try again, rather than starting a game
// without its words.
EM_JS(void, fetchLanguageSheets, (const char* sheetsText, const char* folderText, int forLaunch), {
    var sheets = UTF8ToString(sheetsText), folder = UTF8ToString(folderText);
    var set = Module['twinstalksArtSet'] || '1x';
    var into = set === '1x' ? folder : folder + '/' + set;
    var early = Module['twinstalksEarlyLettering'];
    Module['twinstalksEarlyLettering'] = null;
    var files = early && early.sheets === sheets ? early.files : Module['twinstalksFetchLettering'](sheets);
    files.then(function(fetched) {
      FS.mkdirTree(into);
      fetched.forEach(function(sheet) {
        // The picture first: the game adds a sheet when its plist is there.
        FS.writeFile(into + '/' + sheet.name + '.png', new Uint8Array(sheet.png));
        FS.writeFile(into + '/' + sheet.name + '.plist', new Uint8Array(sheet.plist));
      });
      return true;
    }).catch(function(error) {
      console.warn('twinstalks: the lettering ' + sheets + ' could not be fetched: ' + error.message);
      if (forLaunch && Module['twinstalksFailed']) {
        Module['twinstalksFailed']('the lettering ' + sheets + ' could not be fetched');
        return false;
      }
      return true;
    }).then(function(goOn) { if (goOn) _twinstalks_web_language_fetched(); });
});

// "ui2,ui_words" for English, "lang_<code>" for the others.
std::string sheetNames(const std::string& code) {
    std::string names;
    for (const std::string& plist : Language::sheetsOf(code)) {
        if (!names.empty()) names += ',';
        names += plist.substr(0, plist.size() - std::string(".plist").size());
    }
    return names;
}

std::function<void()>& languageFetched() {
    static std::function<void()> then;
    return then;
}

// The language the game will start in, by Language::start's rules (there is no --lang here).
std::string startingLanguage() {
    std::string chosen = Language::getInstance()->getStoredChoice();
    for (const std::string& locale : browserLanguages()) {
        if (!chosen.empty()) break;
        chosen = Language::match(locale);
    }
    return chosen.empty() ? Language::ENGLISH : chosen;
}

bool hasLanguageSheet(const std::string& code) {
    for (const std::string& plist : Language::sheetsOf(code))
        if (!engine::FileUtils::getInstance()->isFileExist(plist)) return false;
    return true;
}

// Calls `then` once the sheet of `code` is in the asset folder (or could not be had, but for
// the launch's).
void withLanguageSheet(const std::string& code, std::function<void()> then, bool forLaunch = false) {
    if (hasLanguageSheet(code) || languageFetched()) {
        then();
        return;
    }
    languageFetched() = std::move(then);
    fetchLanguageSheets(sheetNames(code).c_str(), ASSET_FOLDER, forLaunch ? 1 : 0);
}

// A language the player switched to in the options gets its sheet, and takes it as it comes.
void watchLanguage(void*) {
    static std::string known;
    if (languageFetched()) return;  // a fetch under way: looked at again after it
    Language* language = Language::getInstance();
    if (language->getCode() == known) return;
    known = language->getCode();
    if (hasLanguageSheet(known)) return;
    const std::string code = known;
    withLanguageSheet(code, [code] {
        Language* now = Language::getInstance();
        if (now->getCode() != code || !hasLanguageSheet(code)) return;
        now->use(code);
        // The options dialog the switch was made in shows the lettering it had: made again.
        // At the next step, once the stage runs the dialog the switch put up (the sheet may
        // come before that frame).
        engine::Stage::getInstance()->performInFrameThread([code] {
            engine::Scene* shown = engine::Stage::getInstance()->getRunningScene();
            if (!shown || Language::getInstance()->getCode() != code) return;
            for (const auto& child : shown->getChildren()) {
                auto* options = dynamic_cast<OptionScene*>(child.get());
                if (options && options->getLettering() != code) {
                    options->remake();
                    break;
                }
            }
        });
    });
}

twinstalks::DumpRegistry& dumps() {
    static twinstalks::DumpRegistry registry;
    return registry;
}

void startGame();

void launch() {
    engine::Store::setFileKind(Product::STORE_KIND);
    engine::Store::getInstance()->open(STORE_FOLDER);
    Language::getInstance()->setSystemLocales(browserLanguages());
    engine::Random::seed(static_cast<uint64_t>(emscripten_get_now() * 1000.0));
    engine::FileUtils::getInstance()->setSearchPaths({ASSET_FOLDER});
    withLanguageSheet(startingLanguage(), startGame, true);
}

void startGame() {
    installDesktopHost();
    // Rate and Like open their pages in a new tab, not through a desktop program.
    UrlOpener::setLauncher([](const std::vector<std::string>& argv) {
        return !argv.empty() && engine::WebPlatform::openInNewTab(argv.back());
    });

    static twinstalks::BootApplication app;
    std::string error;
    engine::WebPlatform::Options options;
    options.defaultTitle = Product::TITLE;
    if (!engine::WebPlatform::getInstance()->run(app, options, &error)) {
        EM_ASM({ console.error('twinstalks: ' + UTF8ToString($0)); }, error.c_str());
        return;
    }
    emscripten_set_interval(watchLanguage, 250, nullptr);
}

}  // namespace

extern "C" {
// The game's state as one JSON object (the automation driver's dump, plus the scene and the
// page's own counters), for the page's tests.
EMSCRIPTEN_KEEPALIVE void twinstalks_web_language_fetched() {
    auto then = std::move(languageFetched());
    languageFetched() = nullptr;
    if (then) then();
}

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
    dumps().add("artSet", [](twinstalks::JsonWriter& w) {
        w.value(engine::FileUtils::getInstance()->getScaleSet() == 1 ? std::string("1x") : std::string("2x"));
    });
    dumps().add("language", [](twinstalks::JsonWriter& w) { w.value(Language::getInstance()->getCode()); });
    dumps().add("loading", [](twinstalks::JsonWriter& w) {
        engine::WebPlatform* web = engine::WebPlatform::getInstance();
        w.beginObject();
        w.key("loadedAhead");
        w.value(web->isLoadedAhead());
        w.key("frameDecodes");
        w.value(static_cast<long long>(web->getFrameDecodeCount()));
        w.key("effectsWaiting");
        w.value(static_cast<long long>(web->getEffectsWaiting()));
        w.endObject();
    });
    dumps().add("animating", [](twinstalks::JsonWriter& w) { w.value(Stage::getInstance()->isAnimating()); });
    engine::WebPlatform::mountPersistentFolder(STORE_FOLDER, launch);
    return 0;
}
