// Test tool: changes every account of a backend database, as a later session or an operator
// would. Usage:
//   title_account_tool DB tutorial STEP   the tutorial step, as if the player had played that far
//   title_account_tool DB ban             every account banned
// Fails when no account was changed. The backend's own versus opponents (accounts no login
// reaches) are left alone.
#include <cstdio>
#include <exception>
#include <string>

#include "server/Database.h"

namespace {
// The accounts of players: those a login reaches.
const std::string kPlayers = " AND account_id IN (SELECT account_id FROM identities)";

int64_t Count(server::Database& db, const std::string& sql) {
    auto q = db.Prepare(sql);
    return q.Step() ? q.Int(0) : 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string what = argc >= 3 ? argv[2] : "";
    if (!((what == "tutorial" && argc == 4) || (what == "ban" && argc == 3))) {
        std::fprintf(stderr, "usage: title_account_tool DB tutorial STEP | title_account_tool DB ban\n");
        return 2;
    }
    try {
        server::Database db(argv[1]);
        int64_t accounts = 0;
        if (what == "tutorial") {
            accounts = Count(db, "SELECT COUNT(*) FROM user_data WHERE key = 'TutorialNum'" + kPlayers);
            db.Prepare("UPDATE user_data SET value = ? WHERE key = 'TutorialNum'" + kPlayers)
                .Bind(1, std::string(argv[3]))
                .Run();
            std::printf("accounts moved to tutorial step %s: %lld\n", argv[3], static_cast<long long>(accounts));
        } else {
            accounts = Count(db, "SELECT COUNT(*) FROM accounts WHERE id IN (SELECT account_id FROM identities)");
            db.Prepare("UPDATE accounts SET banned = 1 WHERE id IN (SELECT account_id FROM identities)").Run();
            std::printf("accounts banned: %lld\n", static_cast<long long>(accounts));
        }
        return accounts > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "title_account_tool: %s\n", e.what());
        return 1;
    }
}
