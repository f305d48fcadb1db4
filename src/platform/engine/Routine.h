#pragma once
// Per-frame routines: C++20 coroutines owned by a component. A routine runs at once up to its
// first wait; the scene resumes it at the frame point its wait names.
#include "platform/engine/Coroutine.h"

#include <exception>
#include <utility>

enum class eRoutineWait { None, NextFrame, EndOfFrame, Seconds };

class Routine {
public:
    struct promise_type {
        eRoutineWait wait = eRoutineWait::None;
        float seconds = 0.0f;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle GetHandle() const { return m_handle; }
    bool Done() const { return !m_handle || m_handle.done(); }
    void Reset()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = nullptr;
    }

private:
    Handle m_handle;
};

namespace detail {
struct RoutineAwaiter {
    eRoutineWait wait;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept
    {
        h.promise().wait = wait;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// co_await NextFrame(): resume after the next frame's Update.
inline detail::RoutineAwaiter NextFrame() { return {eRoutineWait::NextFrame, 0.0f}; }
// co_await EndOfFrame(): resume after this frame has been drawn.
inline detail::RoutineAwaiter EndOfFrame() { return {eRoutineWait::EndOfFrame, 0.0f}; }
// co_await WaitSeconds(t): resume after t seconds of game time.
inline detail::RoutineAwaiter WaitSeconds(float seconds) { return {eRoutineWait::Seconds, seconds}; }
