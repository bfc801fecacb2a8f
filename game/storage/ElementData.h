// One collectible element (tile head, tile colour, animal): its unlock rule from the element
// list and its owned and in-use flags from the database.
#pragma once

namespace melodrift {

enum ElementType : int { ElementTypeHead = 1, ElementTypeColor = 2, ElementTypeAnimal = 7 };

struct ElementData {
    int eId = 0;
    int eType = 0;
    int CountryId = 0;
    // 1 owned from the start, 2 coins (UnlockValue is the price), 3 a rewarded video, 5 a task.
    int UnlockType = 1;
    int UnlockValue = 0;
    int IsUnlock = 0;
    int IsInUse = 0;
};

} // namespace melodrift
