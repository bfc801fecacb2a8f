// Elements are looked up in the list loaded at launch; tile heads, colours and animals all
// belong to country 0.
#include "game/storage/ElementChoice.h"

#include "game/storage/LocalDataManager.h"

#include <vector>

namespace melodrift {

namespace {

constexpr int kElementCountry = 0;

bool listed(const ElementData& element, int eId, int eType) { return element.eId == eId && element.eType == eType && eId > 0; }

// The user record's field naming the element of this type in use; null for other types.
int* fieldInUse(UserData& user, int eType)
{
    switch (eType) {
    case ElementTypeHead: return &user.BlockHeadId;
    case ElementTypeColor: return &user.BlockColorId;
    case ElementTypeAnimal: return &user.AnimalId;
    default: return nullptr;
    }
}

} // namespace

bool unlockElement(int eId, int eType)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    ElementData element = local.getElementData(eId, eType, kElementCountry);
    if (!listed(element, eId, eType)) return false;
    element.IsUnlock = 1;
    return local.runTransaction([&] {
        local.updateElementData(element);
        return true;
    });
}

bool selectElement(int eId, int eType)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    ElementData chosen = local.getElementData(eId, eType, kElementCountry);
    if (!listed(chosen, eId, eType)) return false;
    return local.runTransaction([&] {
        UserData user = local.getCurUserData();
        int* field = fieldInUse(user, eType);
        if (!field) return false;
        // Every other one in use is released, not only the one the record names, so a mirror
        // that drifted (an older version, a crash) heals here.
        const std::vector<ElementData> elements = local.getAllElements();
        for (ElementData element : elements) {
            if (element.eType != eType || element.IsInUse == 0 || element.eId == eId) continue;
            element.IsInUse = 0;
            local.updateElementData(element);
        }
        chosen.IsInUse = 1;
        local.updateElementData(chosen);
        *field = eId;
        local.updateUserData(user);
        return true;
    });
}

} // namespace melodrift
