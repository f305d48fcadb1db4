#pragma once
// Saved settings in the browser's local storage: one item per key, named "tumblestack." + the key
// the game uses, holding the integer in decimal. A value that is not an integer is ignored (the
// game's default applies) with one warning; a browser that refuses storage (private windows, a
// full quota) keeps the values for this visit only, again with one warning.
#include "platform/engine/KeyValueStore.h"

class WebKeyValueStore final : public MemoryKeyValueStore {
public:
    static constexpr const char* PREFIX = "tumblestack.";

    WebKeyValueStore();
    void Save() override;

private:
    bool m_warnedWrite = false;
};
