// Entry point of the web page: the address's parameters as the command line, the log to the
// browser's console, saved settings in local storage, then the game on the page's canvas.
#include "AutoplayBot.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/TutorialManager.h"
#include "content/GameScene.h"
#include "game/GameManager.h"
#include "main/UrlOptions.h"
#include "paint/CurlController.h"
#include "paint/EaselController.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerInput.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/sdk/SdkStandIns.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebKeyValueStore.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Where the page's packed files are (see the web target in CMakeLists.txt).
constexpr const char* ASSET_ROOT = "/assets";
constexpr const char* FONT_FILE = "/fonts/game.ttf";

// clang-format off
EM_JS(char*, ts_url_query, (), {
    var q = location.search || "";
    var n = lengthBytesUTF8(q) + 1;
    var buf = _malloc(n);
    stringToUTF8(q, buf, n);
    return buf;
});

EM_JS(void, ts_console, (int level, const char* line), {
    var text = UTF8ToString(line);
    if (level >= 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.log(text);
});
// clang-format on

std::string JsonEscape(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A point in screen pixels (origin bottom-left) as page CSS pixels (origin top-left).
std::string CssPoint(Vec2 pixel)
{
    const double ratio = emscripten_get_device_pixel_ratio();
    return "{\"x\":" + Num(pixel.x / ratio) + ",\"y\":" + Num((Screen::height() - pixel.y) / ratio) + "}";
}

std::string ButtonText(const GameObject& button)
{
    if (const UIText* text = button.GetComponentInChildren<UIText>())
        return text->text;
    return "";
}

} // namespace

// What a browser test needs to see of the game, as JSON: the frame, the saved level, whether a
// board is in play, where the tutorial wants its swipe, where the painting bonus's canvas and
// sheet corner are, and where the clickable widgets are.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ts_state()
{
    static std::string json;
    json = "{\"frame\":" + std::to_string(Time::frameCount());
    GameManager* gm = GameManager::Instance();
    LevelController* lc = gm ? gm->GetLevelController() : nullptr;
    if (gm)
        json += ",\"level\":" + std::to_string(gm->GetUserProgress().Level()) +
                ",\"gameState\":" + std::to_string(static_cast<int>(gm->State));
    if (lc)
        json += std::string(",\"boardLevel\":") + std::to_string(lc->Board() ? lc->Level() : 0) +
                ",\"levelState\":" + std::to_string(static_cast<int>(lc->State));
    TutorialManager* tutorial = TutorialManager::Instance();
    Camera* cam = Camera::Main();
    if (tutorial && cam && tutorial->HandIsShown() && tutorial->CurrentPair() && tutorial->CurrentPair()->Start) {
        const Cell& cell = *tutorial->CurrentPair()->Start;
        const Vec3 top = cell.transform().position() +
                         Vec3(0, Unit::ITEM_HEIGHT * static_cast<float>(cell.UnitList().size()) - 0.01f, 0);
        const Vec3 s = cam->WorldToScreenPoint(top);
        json += ",\"hint\":" + CssPoint({s.x, s.y});
    }
    // The painting bonus after a win: where the canvas is, how far above the finger the paint
    // lands, and the sheet's folded corner once it can be peeled.
    PaintBoardManager* board = PaintBoardManager::Instance();
    if (board && cam && board->Easel() && board->Easel()->gameObject()->activeInHierarchy()) {
        const double ratio = emscripten_get_device_pixel_ratio();
        const Transform& t = board->transform();
        const Vec3 centre = cam->WorldToScreenPoint(t.position());
        const Vec3 edge = cam->WorldToScreenPoint(t.position() + t.right() * 0.45f);
        json += ",\"paint\":{\"painting\":" +
                std::string(board->Painter() && board->Painter()->IsPainting() ? "true" : "false") +
                ",\"canvas\":" + CssPoint({centre.x, centre.y}) + ",\"halfSize\":" + Num((edge.x - centre.x) / ratio) +
                ",\"offset\":" + Num(board->Painter() ? board->Painter()->ScreenOffset() / ratio : 0.0);
        if (const CurlController* curl = board->Curl(); curl && curl->FrontTransform) {
            const Vec3 corner = cam->WorldToScreenPoint(curl->FrontTransform->transform().position());
            json += ",\"curl\":" + std::to_string(static_cast<int>(curl->GetState())) +
                    ",\"corner\":" + CssPoint({corner.x, corner.y});
        }
        json += "}";
    }
    json += ",\"buttons\":[";
    bool first = true;
    const auto add = [&](const GameObject& object) {
        const RectTransform* rt = object.GetComponent<RectTransform>();
        if (!rt)
            return;
        json += std::string(first ? "" : ",") + "{\"name\":\"" + JsonEscape(object.name()) + "\",\"text\":\"" +
                JsonEscape(ButtonText(object)) + "\",\"center\":" + CssPoint(rt->GetScreenRect().Center()) + "}";
        first = false;
    };
    if (Scene* scene = Scene::Active()) {
        std::vector<UIButton*> buttons;
        scene->FindObjectsOfType(buttons);
        for (const UIButton* b : buttons)
            if (b->IsInteractable())
                add(*b->gameObject());
        std::vector<UIPointerClick*> clicks;
        scene->FindObjectsOfType(clicks);
        for (const UIPointerClick* c : clicks)
            if (c->isActiveAndEnabled())
                add(*c->gameObject());
    }
    json += "]}";
    return json.c_str();
}

int main()
{
    Log::AddSink([](eLogLevel level, std::string_view line) {
        const std::string text = std::string(Log::LevelName(level)) + ": " + std::string(line);
        ts_console(static_cast<int>(level), text.c_str());
    });

    char* rawQuery = ts_url_query();
    const std::string query(rawQuery);
    std::free(rawQuery);
    UrlOptions url;
    std::string error;
    if (!ParseUrlOptions(query, url, error)) {
        Log::Error("WEB: bad address: " + error);
        ShowWebPageError("This address has a bad parameter: " + error);
        return 0;
    }
    const Options& options = url.options;
    eLogLevel level = eLogLevel::Info;
    Log::TryParseLevel(options.logLevel, level);
    Log::SetMinLevel(level);

    WebOptions web;
    web.fontFile = FONT_FILE;
    web.fixedDeltaTime = options.fixedDeltaTime;
    web.frames = options.frames;
    web.captureFrame = url.captureFrame;
    web.offline = options.offline;
    if (!url.inputText.empty() && !web.script.Parse(url.inputText, error)) {
        Log::Error("WEB: bad input script: " + error);
        ShowWebPageError("The input script in this address is bad: " + error);
        return 0;
    }

    if (options.seed)
        Random::Seed(*options.seed);
    Resources::SetAssetRoot(ASSET_ROOT);
    Service<IKeyValueStore>::Install(std::make_shared<WebKeyValueStore>());
    // The page keeps no files: the analytics services record in memory for this visit.
    SdkStandInOptions sdk;
    sdk.ads = TestAdsConfig::FromSettings(Resources::LoadText("gamesettings").value_or(""), "gamesettings.json");
    std::string adsError;
    if (!sdk.ads.Apply(options.ads, adsError)) // checked with the parameters already
        Log::Error("ADS: " + adsError);
    if (options.seed && options.ads.find("seed=") == std::string::npos)
        sdk.ads.seed = *options.seed;
    InstallSdkStandIns(sdk);

    WebHooks hooks;
    hooks.buildScene = [](Scene& scene) { BuildGameScene(scene); };
    hooks.save = [] { Service<IKeyValueStore>::Get().Save(); };
    if (options.autoplayLevels > 0) {
        // The bot's finger goes into the same input as the player's, one frame at a time.
        auto input = std::make_shared<PointerInput*>(nullptr);
        AutoplayBot::Finger finger;
        finger.down = [input](Vec2 p) { (*input)->FingerDown(0, p); };
        finger.move = [input](Vec2 p) { (*input)->FingerMove(0, p); };
        finger.up = [input] { (*input)->FingerUp(0); };
        auto bot = std::make_shared<AutoplayBot>(std::move(finger));
        const int levels = options.autoplayLevels;
        auto playing = std::make_shared<bool>(true);
        hooks.beforeFrame = [input, bot, levels, playing](PointerInput& in, int) {
            *input = &in;
            if (!*playing || bot->Tick(levels))
                return;
            *playing = false;
            const AutoplayBot::Result& r = bot->GetResult();
            if (r.ok) {
                // The last win asks for the next level too, as the level-complete button would.
                if (GameManager* gm = GameManager::Instance())
                    gm->NextLevel();
                Service<IKeyValueStore>::Get().Save();
                Log::Info("AUTOPLAY: won " + std::to_string(r.levelsWon) + " levels");
            } else {
                Log::Error("AUTOPLAY: " + r.error + " (after " + std::to_string(r.levelsWon) + " wins)");
            }
        };
    }
    StartWebGame(std::move(web), std::move(hooks));
    return 0;
}
