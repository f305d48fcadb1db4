#pragma once
// The standard easing curves by name. Every curve maps 0 to 0 and 1 to 1; Back and Elastic
// overshoot in between.
enum class eEase {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutQuart,
    InQuart,
    InOutQuart,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
};

// t is clamped to [0, 1].
float Evaluate(eEase ease, float t);
// The name as written in code ("OutQuad"), for logs and data files.
const char* EaseName(eEase ease);
