// The menu's best-record labels: one score and one time label per scored mode, kept under the
// label names of the scored-mode table and filled from the stored records.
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

    // Keeps a label under its name.
    void add(std::string_view name, GameObject* label);
    // Fills every label from the stored records of the running game's scored modes; it only
    // reads the store.
    void refresh();

private:
    GameObject* labelOf(std::string_view name) const;
};

}  // namespace ilavi
