#pragma once
// Named literals shared across the game: resource paths, saved-progress keys, tags, layers and the
// analytics and advertising names. Keep values here in one place so that assets and code agree.
#include "platform/engine/ShaderProperty.h"

struct Constants {
    // Object templates, recycled through the pool.
    static constexpr const char* PREFAB_CELL = "game/cell";
    static constexpr const char* PREFAB_NUMBER = "game/dice";
    static constexpr const char* PREFAB_SOMERSET_ROTATE = "game/somerset_rotate_pref";
    static constexpr const char* PREFAB_SOMERSET_BEND = "game/somerset_bend_pref";

    // Data assets and sprites.
    static constexpr const char* PATH_BRAND_COLLECTION = "paint_brand/brandCollection";
    static constexpr const char* SPRITE_PATH_CANVAS = "sprites/canvas";
    // A unit's material is this prefix plus its number written with at least two digits ("...number08").
    static constexpr const char* PATH_MATERIAL_NUMBER = "game/materials/number";

    static constexpr const char* NAME_ANIMATABLE = "animatable";

    static constexpr const char* TAG_CELL = "cell";
    static constexpr const char* TAG_PAINT_CANVAS = "canvas";

    // Saved progress keys.
    static constexpr const char* USER_PROGRESS_KEY_SOUND = "user_sound";
    static constexpr const char* USER_PROGRESS_KEY_VIBRO = "user_vibro";
    static constexpr const char* USER_PROGRESS_KEY_GDPR_ACCEPTED = "user_gdpr_accepted";
    static constexpr const char* USER_PROGRESS_KEY_LEVEL = "user_level";
    static constexpr const char* USER_PROGRESS_KEY_BRAND_ID = "user_brand_id";
    // The level whose win has not yet been followed by the next level; 0 when none. Older builds
    // ignore it and read "user_level" as before.
    static constexpr const char* USER_PROGRESS_KEY_LEVEL_WON = "user_level_won";

    static constexpr const char* ASSET_TEXT_VERSION = "version";

    static constexpr const char* ANALYTICS_EVENT_NAME_TUTORIAL_PASSED = "tutorial_passed";
    static constexpr const char* ANALYTICS_EVENT_NAME_LEVEL_STARTED = "level_started";
    static constexpr const char* ANALYTICS_EVENT_NAME_LEVEL_RESTARTED = "level_restarted";
    static constexpr const char* ANALYTICS_EVENT_NAME_LEVEL_COMPLETE = "level_complete";

    // The last level. Boards stop growing at level 51, so this is only a ceiling for the stored
    // number: a win there plays it again, and a stored level above it (an edited file) plays it.
    static constexpr int MAX_LEVEL = 1000000;

    // Level number that asks the board for the hand-made creative layout.
    static constexpr int LEVEL_CREATIVE = -42;

    // Sorting and physics layers; content registers them, in drawing order and on their indices, at start.
    static constexpr const char* SORTING_LAYER_BACKGROUND = "Background";
    static constexpr const char* SORTING_LAYER_CURLEFFECT_FRONT = "curleffect_front";
    static constexpr const char* SORTING_LAYER_CURLEFFECT_BACK = "curleffect_back";
    static constexpr const char* SORTING_LAYER_CURLEFFECT_PAINT = "curleffect_paint";
    static constexpr const char* SORTING_LAYER_CURLEFFECT_HOLE = "curleffect_hole";
    static constexpr const char* SORTING_LAYER_PAINT_OVERLAY = "paint_overlay";
    static constexpr const char* SORTING_LAYER_PAINT_SPLATS = "paint_splats";
    static constexpr const char* SORTING_LAYER_PAINT_BACKGROUND = "paint_background";

    // Drawn above everything of the painting: the spray can, its cone, smoke and puffs.
    static constexpr const char* SORTING_LAYER_PAINT_TOOL = "paint_tool";

    static constexpr const char* LAYER_CELLS = "Cells";
    static constexpr const char* LAYER_EASEL = "Easel";
    // Seen by both the game camera and the coverage camera: the paint splats.
    static constexpr const char* LAYER_PAINT = "Paint";
    static constexpr const char* LAYER_EFFECTS = "Effects";
    // Seen by the coverage camera alone: the white shape whose uncovered pixels are counted.
    static constexpr const char* LAYER_PAINT_MEASURE = "PaintMeasure";
    // Splats being drawn into the paint texture, seen by the camera that draws it alone.
    static constexpr const char* LAYER_PAINT_BAKE = "PaintBake";

    static constexpr const char* SHADER_NAME_TEXTURE = ShaderProperty::MainTex;
    static constexpr const char* SHADER_NAME_COLOR = ShaderProperty::Color;

    static constexpr const char* ADS_TYPE_INTERSTITIAL = "interstitial";
    static constexpr const char* ADS_TYPE_REWARD = "reward";
    // Same text as the level-complete analytics event on purpose.
    static constexpr const char* ADS_PLACEMENT_LEVELCOMPLETE = "level_complete";
    static constexpr const char* ADS_PLACEMENT_SKIPLEVEL = "skip_level";
    static constexpr const char* ADS_PLACEMENT_UNDO = "button_undo";

    static constexpr const char* ANALYTICS_EVENT_NAME_BANNER_HIDED = "banner_ads_hided";
    static constexpr const char* ANALYTICS_EVENT_NAME_BANNER_SHOWN = "banner_ads_shown";
    static constexpr const char* ANALYTICS_EVENT_NAME_INTERSTITIAL_AD_STARTED = "interstitial_ad_started";
    static constexpr const char* ANALYTICS_EVENT_NAME_INTERSTITIAL_AD_WATCHED = "interstitial_ad_watched";
    static constexpr const char* ANALYTICS_EVENT_NAME_REWARD_AD_STARTED = "reward_video_ad_started";
    static constexpr const char* ANALYTICS_EVENT_NAME_REWARD_AD_WATCHED = "reward_video_ad_watched";
    static constexpr const char* ANALYTICS_EVENT_NAME_VIDEO_ADS_STARTED = "video_ad_started";
    static constexpr const char* ANALYTICS_EVENT_NAME_VIDEO_ADS_WATCHED = "video_ad_watched";
};
