// Test tool: prints every open battle a backend database holds, one line per account,
//   battle_open_tool DB   ->   open battle {"mode":1,"id":1001,...}
// and fails when there is none.
#include <cstdio>
#include <exception>
#include <string>

#include "server/Database.h"
#include "server/PlayerRecords.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: battle_open_tool DB\n");
        return 2;
    }
    try {
        auto opened = server::OpenDatabase(argv[1]);
        server::Database& db = *opened;
        int found = 0;
        for (int64_t account : server::SignedInAccounts(db))
            if (auto battle = server::OpenPlayerRecords(db, account)->UserData("CurrentBattle")) {
                std::printf("open battle %s\n", battle->c_str());
                ++found;
            }
        return found > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "battle_open_tool: %s\n", e.what());
        return 1;
    }
}
