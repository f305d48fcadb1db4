#pragma once
// Analytics on the device: each service appends its lines to <data dir>/analytics/<service>.jsonl.
// A file that would pass ROTATE_BYTES is moved to <service>.1.jsonl (replacing the older one) and
// started again. Nothing leaves the device. A folder or file that cannot be written costs one
// warning line and the event; the next event tries again, and a full disk never leaves half a line.
#include "platform/sdk/AnalyticsStore.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

class AnalyticsFiles final : public AnalyticsStore {
public:
    static constexpr uintmax_t ROTATE_BYTES = 5u * 1024u * 1024u;

    explicit AnalyticsFiles(const std::filesystem::path& dataDir, uintmax_t rotateBytes = ROTATE_BYTES);
    ~AnalyticsFiles() override;
    AnalyticsFiles(const AnalyticsFiles&) = delete;
    AnalyticsFiles& operator=(const AnalyticsFiles&) = delete;

    void Append(const AnalyticsRecord& record) override;

    std::filesystem::path FileOf(const std::string& service) const;
    std::filesystem::path RotatedFileOf(const std::string& service) const;

private:
    struct OpenFile {
        std::FILE* file = nullptr;
        uintmax_t size = 0;
    };
    bool Open(const std::string& service, OpenFile& out, std::string& error);
    void Fail(const std::filesystem::path& path, const std::string& error);
    void CloseAll();

    std::filesystem::path m_folder;
    uintmax_t m_rotateBytes;
    std::map<std::string, OpenFile> m_files;
    bool m_failing = false;
};
