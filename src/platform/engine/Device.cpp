/*
 * Answers version, build kind and clock queries, and formats a UTC millisecond count as text. A
 * link request opens nothing: an accepted address is only appended to openedUrls.
 */
#include "platform/engine/Device.h"

#include <chrono>
#include <cstdio>

#ifndef TUMBLESTACK_VERSION
#define TUMBLESTACK_VERSION "0.0"
#endif

std::string BasicDevice::ApplicationVersion() const { return TUMBLESTACK_VERSION; }

bool BasicDevice::IsDebugBuild() const
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

int64_t BasicDevice::UtcNowMilliseconds() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool BasicDevice::IsWebUrl(const std::string& url)
{
    // rfind from position 0 can match only at the very start, so this is a prefix test. It is
    // case-sensitive: a scheme in capitals is refused.
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

bool BasicDevice::OpenURL(const std::string& url)
{
    if (!IsWebUrl(url))
        return false;
    openedUrls.push_back(url);
    return true;
}

std::string UtcDateTimeText(int64_t utcMilliseconds)
{
    // Whole days first, so times before 1970 come out right too.
    int64_t days = utcMilliseconds / 86400000;
    int64_t msOfDay = utcMilliseconds % 86400000;
    // Division truncates toward zero, so -1 ms gives day 0 and remainder -1. The borrow turns that
    // into day -1 with 86399999 ms, which is 23:59:59.999.
    if (msOfDay < 0) {
        msOfDay += 86400000;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian), in 400-year eras.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March, which puts the leap day last in the year. For day 0, dayOfYear is
    // 306 and mp is 10, giving day 1 of month 1, and the year goes from 1969 to 1970.
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    const int64_t seconds = msOfDay / 1000;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(msOfDay % 1000));
    return text;
}
