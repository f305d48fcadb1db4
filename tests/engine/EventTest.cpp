/*
 * Pins down what Event does when its list of handlers changes, both during a raise and between
 * raises. Handlers append to a log or bump a counter, so the checks cover the order of calls as
 * well as their number. Removal is tried by token and by object and method together.
 */
#include "platform/engine/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + ":other" + std::to_string(v)); }
};

TEST(EventTest, RaiseWalksASnapshot)
{
    Event<int> ev;
    std::vector<std::string> log;
    int selfToken = 0;
    // The lambda captures selfToken by reference, since its value exists only after Add returns.
    selfToken = ev.Add([&](int v) {
        log.push_back("self:" + std::to_string(v));
        ev.Remove(selfToken);
    });
    bool added = false;
    ev.Add([&](int v) {
        log.push_back("adder:" + std::to_string(v));
        // Adds the extra handler once; otherwise the second raise would add another.
        if (!added) {
            added = true;
            ev.Add([&](int w) { log.push_back("new:" + std::to_string(w)); });
        }
    });
    ev.Raise(1);
    // The handler added during this raise has to wait for the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"self:1", "adder:1"}));
    log.clear();
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:2", "new:2"}));
}

TEST(EventTest, ListenerClearingTheEventMidRaiseIsSafe)
{
    Event<> ev;
    int calls = 0;
    ev.Add([&] {
        ++calls;
        ev.Clear(); // destroys the stored handlers while one of them runs
    });
    ev.Add([&] { ++calls; });
    ev.Raise();
    // The second handler still runs, because the raise works from its snapshot.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ev.HasListeners());
}

TEST(EventTest, MemberListenersAreRemovedByObjectAndMethod)
{
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    Event<int> ev;
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&a, &Listener::OnOther);
    ev.Add(&b, &Listener::OnValue);
    // Both object and method must match, so a's OnOther and b's OnValue stay.
    ev.Remove(&a, &Listener::OnValue);
    ev.Remove(&b, &Listener::OnOther); // never added: nothing happens
    ev.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:other7", "b:7"}));
    EXPECT_EQ(ev.Count(), 2u);

    // Added twice, removed once: one subscription stays.
    ev.Add(&b, &Listener::OnValue);
    ev.Remove(&b, &Listener::OnValue);
    log.clear();
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:other1", "b:1"}));
}

} // namespace
