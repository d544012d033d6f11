// The menu's best-record labels: one score and one time label per scored mode, kept under the
// label names of the scored-mode table and filled from the stored records. The fields below are
// the same labels under the names the menu's design gives the built-in modes.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;

class RecordLabels : public Behaviour {
public:
    std::map<std::string, GameObject*, std::less<>> labels;
    GameObject* textFind_CityName_easy_score = nullptr;
    GameObject* textFind_CityName_easy_time = nullptr;
    GameObject* textFind_CityName_medium_score = nullptr;
    GameObject* textFind_CityName_medium_time = nullptr;
    GameObject* textFind_CityName_hard_score = nullptr;
    GameObject* textFind_CityName_hard_time = nullptr;
    GameObject* textFind_Plate_easy_score = nullptr;
    GameObject* textFind_Plate_easy_time = nullptr;
    GameObject* textFind_Plate_medium_score = nullptr;
    GameObject* textFind_Plate_medium_time = nullptr;
    GameObject* textFind_Plate_hard_score = nullptr;
    GameObject* textFind_Plate_hard_time = nullptr;
    GameObject* textElimination_Plate_time = nullptr;
    GameObject* textElimination_CityName_time = nullptr;

    // Keeps a label under its name (and in its field, for a name the design gives one).
    void add(std::string_view name, GameObject* label);
    // Fills every label from the stored records of the running game's scored modes; it only
    // reads the store.
    void refresh();

private:
    GameObject* labelOf(std::string_view name) const;
};

}  // namespace ilavi
