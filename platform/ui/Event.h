// A list of handlers that a widget calls when something happens to it (a click, a new value).
#pragma once

#include <functional>
#include <vector>

namespace ilavi {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void addListener(Handler h) { handlers_.push_back(std::move(h)); }
    void removeAllListeners() { handlers_.clear(); }

    // Calls every handler in the order added. A handler may add or clear handlers: the ones
    // present when the call began are the ones called.
    void invoke(Args... args) const {
        auto now = handlers_;
        for (auto& h : now)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace ilavi
