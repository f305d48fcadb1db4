/*
 * Derives UTC from game time: each query rounds the whole span since construction to milliseconds,
 * so rounding errors never add up between calls.
 */
#include "platform/headless/HeadlessDevice.h"

#include "platform/engine/Scene.h"

#include <cmath>

HeadlessDevice::HeadlessDevice() : HeadlessDevice(BasicDevice().UtcNowMilliseconds()) {}

HeadlessDevice::HeadlessDevice(int64_t startUtcMilliseconds)
    : m_startUtc(startUtcMilliseconds), m_startGameTime(Time::time())
{}

int64_t HeadlessDevice::UtcNowMilliseconds() const
{
    return m_startUtc +
           static_cast<int64_t>(std::llround((static_cast<double>(Time::time()) - m_startGameTime) * 1000.0));
}
