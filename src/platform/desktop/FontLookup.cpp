#include "platform/desktop/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

std::string FindFontFile(const char* pattern)
{
    std::string found;
    if (!FcInit())
        return found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat)
        return found;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        // fontconfig always answers with something; only accept the family we asked for,
        // since the labels are laid out for its metrics.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
            const std::string wanted(pattern, strcspn(pattern, ":"));
            if (wanted == reinterpret_cast<const char*>(family))
                found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return found;
}
