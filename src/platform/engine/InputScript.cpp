/*
 * Turns script text into a list of events sorted by frame. Load reads the file and passes its text
 * to Parse, which cuts it into lines, drops comments, splits the rest into words and checks each
 * word for its action. The first bad line ends parsing and empties the list, so replay never sees
 * half a script. FirstAtOrAfter then relies on the sorted order to find a frame by binary search.
 */
#include "platform/engine/InputScript.h"

#include "platform/engine/SafeFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// The words are views into the line, so they are good only while the script's text lives. Runs of
// blanks give no empty words, and '\r' counts as a blank so that CRLF files parse too.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i)
            words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be the number: "12x" stops at the x and fails, and a value too large for int
// fails through ec.
bool ToInt(std::string_view s, int& out)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ToFraction(std::string_view s, float& out)
{
    // from_chars for float is missing on some of our toolchains; strtof on a bounded copy.
    const std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // The end check refuses trailing characters as in "0.5x", and NaN fails the range comparisons.
    return end == copy.c_str() + copy.size() && !copy.empty() && out >= 0.0f && out <= 1.0f;
}

} // namespace

// Names match exactly, case included; out is untouched when none does.
bool TryParseKeyName(std::string_view name, eKey& out)
{
    static constexpr std::pair<std::string_view, eKey> KEYS[] = {
        {"Z", eKey::Z},     {"Backspace", eKey::Backspace}, {"R", eKey::R},         {"N", eKey::N},
        {"F11", eKey::F11}, {"Escape", eKey::Escape},       {"Space", eKey::Space}, {"Enter", eKey::Enter}};
    for (const auto& [n, k] : KEYS)
        if (n == name) {
            out = k;
            return true;
        }
    return false;
}

// For frames 2, 5, 5, 9, asking for 5 gives index 1, 6 gives 3, and 10 gives 4, the size of the
// list.
size_t InputScript::FirstAtOrAfter(int frame) const
{
    const auto it = std::lower_bound(m_events.begin(), m_events.end(), frame,
                                     [](const InputScriptEvent& e, int f) { return e.frame < f; });
    return static_cast<size_t>(it - m_events.begin());
}

bool InputScript::Parse(std::string_view text, std::string& error)
{
    m_events.clear();
    // The old place was an index into the previous events.
    m_next = 0;
    int lineNumber = 0;
    size_t start = 0;
    // Inclusive, so a text ending in a newline yields one last empty line, which is skipped; start
    // then passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Cut before splitting, so a line holding only a comment has no words, yet still counts in
        // lineNumber.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto w = Words(line);
        if (w.empty())
            continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            m_events.clear();
            return false;
        };
        InputScriptEvent e;
        if (!ToInt(w[0], e.frame) || e.frame < 1)
            return fail("frame must be a whole number from 1");
        if (w.size() < 2)
            return fail("missing action");
        const std::string_view action = w[1];
        if (action == "key") {
            e.kind = InputScriptEvent::eKind::Key;
            if (w.size() != 3 || !TryParseKeyName(w[2], e.key))
                return fail("key needs one of F11, Escape, Space, Enter, Backspace, Z, R, N");
        } else if (action == "down" || action == "move") {
            e.kind = action == "down" ? InputScriptEvent::eKind::Down : InputScriptEvent::eKind::Move;
            // The word count is tested first, which keeps the indexing after it in range.
            if (w.size() != 5 || !ToInt(w[2], e.finger) || e.finger < 0 || !ToFraction(w[3], e.position.x) ||
                !ToFraction(w[4], e.position.y))
                return fail(std::string(action) + " needs a finger and x y as fractions from 0 to 1");
        } else if (action == "up" || action == "cancel") {
            e.kind = action == "up" ? InputScriptEvent::eKind::Up : InputScriptEvent::eKind::Cancel;
            if (w.size() != 3 || !ToInt(w[2], e.finger) || e.finger < 0)
                return fail(std::string(action) + " needs a finger");
        } else {
            return fail("unknown action \"" + std::string(action) + "\"");
        }
        m_events.push_back(e);
        if (end == text.size())
            break;
    }
    // Lines may come in any frame order, but lookup needs them sorted. Stable keeps file order
    // within a frame: 5 down, 2 key, 5 up becomes 2 key, 5 down, 5 up.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error)
{
    std::string text;
    switch (SafeFile::Read(path, SafeFile::ASSET_LIMIT, text, error)) {
    case SafeFile::eReadResult::Ok: break;
    case SafeFile::eReadResult::Missing: error = "cannot read " + path + ": no such file"; return false;
    case SafeFile::eReadResult::Refused: return false;
    }
    if (!Parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
