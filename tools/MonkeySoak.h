#pragma once
// The random-input soak: touches anywhere, drags, several fingers at once, fast taps, keys, presses
// of whatever UI buttons are on screen, and now and then a move the solver would make (or, in a won
// board's bonus, a stroke over the canvas or a peel of the sheet) so that the game gets past its
// boards to the screens that follow a win. Everything it does comes from one
// seed, so a run that breaks something can be replayed. SoakInvariants checks every frame.
//
// New screens need nothing here as long as their controls are UIButtons or UIPointerClicks: the
// monkey presses what is active.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

class AutoplayBot;
class HeadlessBackend;
class SoakInvariants;

class MonkeySoak {
public:
    struct Result {
        long long events = 0;
        long long frames = 0;
        long long breaks = 0;
        int wins = 0;
        int boards = 0;
        int buttonPresses = 0;
        int solverMoves = 0;
        int highestLevel = 0;
        size_t peakObjects = 0;
        // Presses per control, by the name of the object that holds it: which screens were reached.
        std::map<std::string, int> pressed;
        std::vector<std::string> described;
    };

    MonkeySoak(HeadlessBackend& backend, uint64_t seed);
    ~MonkeySoak();
    MonkeySoak(const MonkeySoak&) = delete;
    MonkeySoak& operator=(const MonkeySoak&) = delete;

    // Sends `events` input events (a touch down, a move, a lift, a key, ...) to the game built in
    // the backend's scene, stepping frames between them.
    Result Run(long long events);

private:
    enum class eAction { Down, Move, Up, Cancel, FastTap, StackSwipe, SolverMove, Key, Button, Mouse, Wait };

    eAction PickAction();
    // Sends one action; returns how many input events it took.
    int Do(eAction action);
    void StepSome(int maxFrames);
    float Uniform(float lo, float hi);
    int Below(int n);
    int FreeFinger();
    int HeldFinger();
    bool SwipeStack();
    // Each returns the input events it sent, 0 when it had nothing to play.
    int PlaySolverMove();
    int PlayBonusMove();
    bool PressButton();

    HeadlessBackend& m_backend;
    std::mt19937_64 m_rng;
    std::unique_ptr<AutoplayBot> m_bot;
    SoakInvariants* m_invariants = nullptr;
    Result m_result;
    bool m_fingerDown[3] = {false, false, false};
    float m_fingerX[3] = {0, 0, 0};
    float m_fingerY[3] = {0, 0, 0};
    bool m_mouseHeld = false;
};
