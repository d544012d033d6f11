/*
 * Applies one choice to the whole card: the index is wrapped, the records are shown or hidden, the
 * labels are written, and each start button receives the mode number it holds until the next call.
 */
#include "shell/PlayChooser.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/WidgetWrites.h"
#include "shell/StartGameButton.h"

namespace ilavi {

void PlayChooser::choose(int index) {
    if (choices.empty()) return;
    const int count = static_cast<int>(choices.size());
    // The remainder of a negative number is negative in C++, hence the second step: with 8
    // choices, previous() from 0 gives -1, then 7.
    current_ = ((index % count) + count) % count;
    for (int i = 0; i < count; ++i)
        for (GameObject* record : choices[static_cast<std::size_t>(i)].records)
            if (record) record->setActive(i == current_);
    const Choice& c = choices[static_cast<std::size_t>(current_)];
    for (auto [label, text] : {std::pair{nameLabel, &c.name}, {headingLabel, &c.heading}, {descriptionLabel, &c.description}})
        if (label) widget::setText(label, *text);
    for (std::size_t b = 0; b < startButtons.size(); ++b) {
        StartGameButton* start = startButtons[b];
        if (!start) continue;
        // Buttons beyond the choice's modes are hidden and keep their old number.
        const bool offered = b < c.modes.size();
        start->gameObject().setActive(offered);
        if (!offered) continue;
        start->mode = c.modes[b];
        if (GameObject* caption = start->gameObject().child(0); caption && b < c.captions.size())
            widget::setText(caption, c.captions[b]);
    }
}

}  // namespace ilavi
