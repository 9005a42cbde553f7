// A list of listeners called in the order they were added (the game's "on click", "on value
// changed" events). Invoke is safe when a listener adds or removes listeners: a listener removed
// during the call is not called afterwards; one added during the call waits for the next Invoke.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        int id = mNextId++;
        mEntries.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(mEntries, [id](const std::shared_ptr<Entry>& e) {
            if (e->id != id) return false;
            e->live = false;
            return true;
        });
    }
    void RemoveAllListeners() {
        for (auto& e : mEntries) e->live = false;
        mEntries.clear();
    }
    std::size_t ListenerCount() const { return mEntries.size(); }

    void Invoke(Args... args) const {
        auto snapshot = mEntries;  // entries stay alive for this call whatever the listeners do
        for (auto& e : snapshot)
            if (e->live) e->listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> mEntries;
    int mNextId = 1;
};

}  // namespace engine
