/*
 * Keeps one process-wide list of callable methods, which add fills and find searches when a caller
 * wants to bind a name to a typed call.
 */
#include "platform/ui/Actions.h"

namespace sw::ui::actions {
namespace {
struct Entry {
    std::string type, method;
    std::function<bool(const Component*)> applies;
    Call call;
};
std::vector<Entry>& table() {
    static std::vector<Entry> t;
    return t;
}
}  // namespace

bool add(std::string typeName, std::string method, std::function<bool(const Component*)> applies, Call call) {
    table().push_back({std::move(typeName), std::move(method), std::move(applies), std::move(call)});
    return true;
}

// Entries are tried in the order they were added, so the earliest match answers when a base and a
// derived type share a method name. No match gives an empty Call, which the caller must test
// before invoking.
Call find(const Component& c, const std::string& method) {
    for (const Entry& e : table())
        if (e.method == method && e.applies(&c)) return e.call;
    return {};
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Entry& e : table()) out.push_back(e.type + "." + e.method);
    return out;
}

}  // namespace sw::ui::actions
