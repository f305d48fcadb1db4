#pragma once
// Generated at configure time from BUILD_NUMBER.
inline constexpr const char* TS_BUILD_NUMBER_TEXT = "0";
