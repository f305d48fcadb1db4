#include "platform/engine/Log.h"

#include "platform/engine/Event.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace Log {
namespace {

struct State {
    eLogLevel minLevel = eLogLevel::Info;
    // Raising walks a snapshot, so a sink that removes itself still gets the line being written.
    Event<eLogLevel, std::string_view> sinks;
};

State& GetState()
{
    static State state;
    return state;
}

} // namespace

void Write(eLogLevel level, std::string_view line)
{
    State& s = GetState();
    if (static_cast<int>(level) < static_cast<int>(s.minLevel))
        return;
    s.sinks.Raise(level, line);
}

void Info(std::string_view line) { Write(eLogLevel::Info, line); }
void Warning(std::string_view line) { Write(eLogLevel::Warning, line); }
void Error(std::string_view line) { Write(eLogLevel::Error, line); }

void SetMinLevel(eLogLevel level) { GetState().minLevel = level; }

int AddSink(Sink sink) { return GetState().sinks.Add(std::move(sink)); }

void RemoveSink(int token) { GetState().sinks.Remove(token); }

const char* LevelName(eLogLevel level)
{
    switch (level) {
    case eLogLevel::Info: return "INFO";
    case eLogLevel::Warning: return "WARNING";
    case eLogLevel::Error: return "ERROR";
    }
    return "INFO";
}

bool TryParseLevel(std::string_view text, eLogLevel& out)
{
    if (text == "info")
        out = eLogLevel::Info;
    else if (text == "warning")
        out = eLogLevel::Warning;
    else if (text == "error")
        out = eLogLevel::Error;
    else
        return false;
    return true;
}

} // namespace Log

std::string Str(bool value) { return value ? "True" : "False"; }
std::string Str(int value) { return std::to_string(value); }

std::string Str(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The fewest digits (up to 7) that read back as the same single-precision value.
    char buf[64];
    const float f = static_cast<float>(value);
    int digits = 1;
    for (; digits <= 7; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f || digits == 7)
            break;
    }
    std::string s = buf;
    // %g writes large and tiny values with an exponent; keep plain decimals where they fit, printing the
    // rounded value so no more than those digits appear (123456789 -> 123456800).
    const size_t e = s.find('e');
    if (e != std::string::npos && std::fabs(f) >= 1e-5 && std::fabs(f) < 1e15) {
        const int exponent = std::atoi(s.c_str() + e + 1);
        const int decimals = std::max(0, digits - 1 - exponent);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, std::strtod(s.c_str(), nullptr));
        s = buf;
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0')
                s.pop_back();
            if (!s.empty() && s.back() == '.')
                s.pop_back();
        }
    }
    return s;
}

std::string Str(float value) { return Str(static_cast<double>(value)); }

std::string Str(Vec3 v)
{
    // A component that rounds to zero reads 0.0 whatever its sign: -0.0 says nothing a reader can use.
    std::string out = "(";
    for (int i = 0; i < 3; ++i) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v[i]));
        out.append(i > 0 ? ", " : "").append(std::string_view(buf) == "-0.0" ? "0.0" : buf);
    }
    out.push_back(')');
    return out;
}
