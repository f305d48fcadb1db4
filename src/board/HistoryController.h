#pragma once
// The undo history of one level: last in, first out.
#include "board/FlipCommand.h"
#include "platform/engine/Event.h"

#include <vector>

class HistoryController {
public:
    // Raised after every change, with whether anything is left to undo.
    Event<bool> OnHistoryChangedEvent;

    void Setup() { Clear(); }
    void Clear();
    void AddCommand(FlipCommandPtr command);
    // Pops the newest command; null (and no event) when there is none.
    FlipCommandPtr GetLastCommand();
    bool IsNotEmpty() const { return !m_commands.empty(); }
    int Count() const { return static_cast<int>(m_commands.size()); }

private:
    std::vector<FlipCommandPtr> m_commands;
};
