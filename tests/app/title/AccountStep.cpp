// Test tool: moves every account of a backend database to a tutorial step, as if the player had
// played that far. Usage: title_account_step DB STEP. Fails when no account was changed.
#include <cstdio>
#include <exception>
#include <string>

#include "server/Database.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: title_account_step DB STEP\n");
        return 2;
    }
    try {
        server::Database db(argv[1]);
        int64_t accounts = 0;
        {
            auto q = db.Prepare("SELECT COUNT(*) FROM user_data WHERE key = 'TutorialNum'");
            if (q.Step()) accounts = q.Int(0);
        }
        db.Prepare("UPDATE user_data SET value = ? WHERE key = 'TutorialNum'").Bind(1, std::string(argv[2])).Run();
        std::printf("accounts moved to tutorial step %s: %lld\n", argv[2], static_cast<long long>(accounts));
        return accounts > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "title_account_step: %s\n", e.what());
        return 1;
    }
}
