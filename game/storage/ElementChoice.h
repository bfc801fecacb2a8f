// Owning and choosing collectible elements through their records: an unlock, and the one element
// of a type in use, which the user record names (BlockHeadId, BlockColorId, AnimalId).
#pragma once

namespace melodrift {

// Marks the element owned and stores it; false when the element list has no such element.
bool unlockElement(int eId, int eType);

// Makes the element the one of its type in use: whatever was in use before is released and the
// user record names the new one, all in one transaction. Owning it is the caller's business.
// False, and nothing changed, when there is no such element or the writes failed.
bool selectElement(int eId, int eType);

} // namespace melodrift
