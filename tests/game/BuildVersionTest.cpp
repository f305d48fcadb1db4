/*
 * Checks the version text built from the device's application version, the stored build number and
 * a "d" for debug builds. Device and build number are both replaceable, so a test installs its own
 * before asking for the text.
 */
#include "game/BuildVersion.h"
#include "BuildNumber.h"
#include "ServiceFixture.h"

namespace {

class FixedDevice final : public BasicDevice {
public:
    FixedDevice(std::string version, bool debug) : m_version(std::move(version)), m_debug(debug) {}
    std::string ApplicationVersion() const override { return m_version; }
    bool IsDebugBuild() const override { return m_debug; }

private:
    std::string m_version;
    bool m_debug;
};

using BuildVersionTest = ServiceTest;

TEST_F(BuildVersionTest, JoinsVersionBuildNumberAndDebugMark)
{
    struct Case {
        const char* build;
        bool debug;
        const char* expected;
    };
    const Case cases[] = {
        {"57", false, "ver.1.4.57"},
        {"57", true, "ver.1.4.57d"},
        // The resource goes in as stored, line break included.
        {"57\n", false, "ver.1.4.57\n"},
        {"57\n", true, "ver.1.4.57\nd"},
    };
    for (const Case& c : cases) {
        // Installing and registering again replaces the previous case's device and number, so the
        // cases do not affect one another.
        Service<IDevice>::Install(std::make_unique<FixedDevice>("1.4", c.debug));
        Resources::RegisterText("teamcitybuildnumber", c.build);
        EXPECT_EQ(BuildVersionText(), c.expected);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(BuildVersionTest, MissingBuildNumberIsLoggedAndLeftEmpty)
{
    Service<IDevice>::Install(std::make_unique<FixedDevice>("1.4", false));
    // The dot after the version stays even when no number follows it.
    EXPECT_EQ(BuildVersionText(), "ver.1.4.");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("teamcitybuildnumber"), std::string::npos) << errors[0];
}

TEST_F(BuildVersionTest, RegisteredResourceCarriesTheConfiguredBuildNumber)
{
    Service<IDevice>::Install(std::make_unique<FixedDevice>("2.0", false));
    RegisterBuildNumberResource();
    // The expected text uses the configured macro itself, so the test holds for whatever build
    // number is set.
    EXPECT_EQ(BuildVersionText(), std::string("ver.2.0.") + TS_BUILD_NUMBER_TEXT);
    EXPECT_TRUE(errors.empty());
}

} // namespace
