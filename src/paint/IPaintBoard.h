#pragma once

// What the game flow asks of the painting bonus between levels.
class IPaintBoard {
public:
    virtual ~IPaintBoard() = default;
    // Removes the painting objects of the last level.
    virtual void Clear() = 0;
};
