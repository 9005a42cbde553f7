// A stand-in for brackmoor-verify that plays nothing: it answers each request line as the request's
// log tells it, so the pool's handling of slow, dying and garbled children can be tested.
//   "log": {"fake": {"reply": {...}, "sleepMs": N, "crash": true, "garbage": true, "wrongId": true,
//                    "trailing": true, "echo": true, "withPid": true}}
// Every reply carries "pid", the answering process; with "withPid" its "args" do too. A request without "fake" is a bad request.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

int main() {
    using nlohmann::json;
    std::string line;
    while (std::getline(std::cin, line)) {
        json request = json::parse(line, nullptr, false);
        json reply = {{"id", request.is_object() ? request.value("id", json()) : json()}, {"pid", getpid()}};
        const json log = request.is_object() ? request.value("log", json::object()) : json::object();
        const json fake = log.is_object() ? log.value("fake", json()) : json();
        if (!fake.is_object()) {
            reply.update({{"ok", false}, {"why", "bad-request"}, {"detail", "no fake answer"}, {"steps", 0}});
        } else {
            if (fake.value("sleepMs", 0) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fake.value("sleepMs", 0)));
            if (fake.value("crash", false)) return 3;
            if (fake.value("garbage", false)) {
                std::cout << "this is no reply" << std::endl;
                continue;
            }
            if (fake.value("wrongId", false)) reply["id"] = request.value("id", 0) + 1000;
            reply.update({{"ok", true}, {"function", "EndBattle"}, {"args", json::object()}, {"steps", 60}, {"micros", 10}});
            if (fake.contains("reply") && fake["reply"].is_object()) reply.update(fake["reply"]);
            if (fake.value("echo", false)) reply["args"] = {{"request", request}};
            if (fake.value("withPid", false) && reply["args"].is_object()) reply["args"]["pid"] = getpid();
        }
        std::cout << reply.dump() << "\n";
        if (fake.is_object() && fake.value("trailing", false)) std::cout << "{\"more\":true}\n";
        std::cout.flush();
    }
    return 0;
}
