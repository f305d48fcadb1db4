/*
 * Joins the device's application version and a build number read back from the text resources.
 * RegisterBuildNumberResource must run before BuildVersionText, or the number is not found.
 */
#include "game/BuildVersion.h"

#include "BuildNumber.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {
constexpr const char* BUILD_NUMBER_RESOURCE = "teamcitybuildnumber";
}

std::string BuildVersionText()
{
    const IDevice& device = Service<IDevice>::Get();
    // A missing build number is logged but still gives a text: "ver.1.4." for application 1.4.
    std::string text = "ver." + device.ApplicationVersion() + ".";
    // The build number goes in exactly as stored, trailing line break and all.
    if (const std::optional<std::string> build = Resources::LoadText(BUILD_NUMBER_RESOURCE))
        text += *build;
    else
        Log::Error(std::string("BUILD VERSION: build number resource \"") + BUILD_NUMBER_RESOURCE + "\" is missing");
    if (device.IsDebugBuild())
        text += "d";
    return text;
}

void RegisterBuildNumberResource() { Resources::RegisterText(BUILD_NUMBER_RESOURCE, TS_BUILD_NUMBER_TEXT); }
