// Listener lists of the controls (a button's taps, a toggle's changes): add, remove, remove all.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace sw::ui {

// Typed listeners called in the order they were added. A listener may add or remove listeners
// while the event runs; those changes take effect from the next invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for remove().
    int add(Listener fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void remove(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    void removeAll() { listeners_.clear(); }
    size_t count() const { return listeners_.size(); }

    void invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
};

}  // namespace sw::ui
