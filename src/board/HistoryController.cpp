/*
 * Keeps commands in a vector whose back is the newest, and raises the change event after the
 * vector is updated, so listeners see the new state.
 */
#include "board/HistoryController.h"

void HistoryController::Clear()
{
    m_commands.clear();
    OnHistoryChangedEvent.Raise(IsNotEmpty());
}

void HistoryController::AddCommand(FlipCommandPtr command)
{
    m_commands.push_back(std::move(command));
    OnHistoryChangedEvent.Raise(IsNotEmpty());
}

FlipCommandPtr HistoryController::GetLastCommand()
{
    if (m_commands.empty())
        return nullptr;
    FlipCommandPtr last = std::move(m_commands.back());
    m_commands.pop_back();
    OnHistoryChangedEvent.Raise(IsNotEmpty());
    return last;
}
