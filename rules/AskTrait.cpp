/*
 * Holds the table of question kinds and the lookups over it. Each row carries plain function
 * pointers that work on a province number counted from 0. Judging a tap and finding a target's
 * province both go through targetOf, so an added row gets them with no further code.
 */
#include "rules/AskTrait.h"

#include "rules/Catalogue.h"

namespace ilavi {

namespace {

using catalogue::provinces;

// Does no range check: cityNo must run from 0 to kProvinceCount - 1.
const catalogue::Province& province(int cityNo) { return provinces()[static_cast<std::size_t>(cityNo)]; }

const AskTrait kByName{
    .historyLetter = 'n',
    .prompt = "Bul: ",
    .targetOf = [](int cityNo) { return std::string(province(cityNo).name); },
    .addFindTargets = [](std::vector<std::string>& list,
                         Difficulty difficulty) { catalogue::addFindTargets(list, FindAsks::CityName, difficulty); },
    .addAllTargets = [](std::vector<std::string>& list) { catalogue::addEliminationTargets(list, 1); },
    .bestKnown = [](int cityNo) { return province(cityNo).nameSet == catalogue::NameSet::Easy; },
    .targetIsCode = false,
    .cardName = "findCityNameCard",
    .cardHeading = "Bul: Şehir Adı",
    .cardDescription = "Adı yazılan ili haritada bul. Yanlış seçim süreni kısaltır.",
    .columnHeading = "Şehir Adı",
};

const AskTrait kByPlate{
    .historyLetter = 'p',
    .prompt = "Bul: ",
    .targetOf = [](int cityNo) { return catalogue::plateCode(cityNo + 1); },
    .addFindTargets = [](std::vector<std::string>& list,
                         Difficulty difficulty) { catalogue::addFindTargets(list, FindAsks::Plate, difficulty); },
    .addAllTargets = [](std::vector<std::string>& list) { catalogue::addEliminationTargets(list, 2); },
    .bestKnown = [](int cityNo) { return province(cityNo).plateSet == catalogue::PlateSet::Easy; },
    .targetIsCode = true,
    .cardName = "findPlateCard",
    .cardHeading = "Bul: Plaka",
    .cardDescription = "Plakası yazılan ili haritada bul: 06 Ankara, 35 İzmir…",
    .columnHeading = "Plaka",
};

std::vector<const AskTrait*>& table() {
    // Built on the first call, so rows can be added even while other files' statics are being
    // initialised.
    static std::vector<const AskTrait*> rows{&kByName, &kByPlate};
    return rows;
}

}  // namespace

const AskTrait& askTrait(FindAsks asks) { return asks == FindAsks::CityName ? kByName : kByPlate; }

void addAskTrait(const AskTrait& trait) {
    // The first row with a letter wins, so 'n' and 'p' cannot be replaced.
    if (!askTraitOf(trait.historyLetter)) table().push_back(&trait);
}

const AskTrait* askTraitOf(char historyLetter) {
    for (const AskTrait* t : table())
        if (t->historyLetter == historyLetter) return t;
    return nullptr;
}

bool isMatching(const AskTrait& trait, const std::string& target, int cityNo) {
    // The range test runs before targetOf, which indexes the provinces unchecked; a cityNo of -1
    // simply does not match.
    return cityNo >= 0 && cityNo < catalogue::kProvinceCount && trait.targetOf(cityNo) == target;
}

int cityNoOf(const AskTrait& trait, const std::string& target) {
    for (int i = 0; i < catalogue::kProvinceCount; ++i)
        if (isMatching(trait, target, i)) return i;
    return -1;
}

}  // namespace ilavi
