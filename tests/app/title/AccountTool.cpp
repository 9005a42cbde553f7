// Test tool: changes every account of a backend database, as a later session or an operator
// would. Usage:
//   title_account_tool DB tutorial STEP   the tutorial step, as if the player had played that far
//   title_account_tool DB ban             every account banned
//   title_account_tool DB stage ROW STARS the stage (or reverse) row's record at STARS stars; with
//                                         stars the next stage's record opens, as a clear opens it
//   title_account_tool DB hearts N        the hearts held
//   title_account_tool DB gold N          the gold held
//   title_account_tool DB pieces N        the pieces of every card held
//   title_account_tool DB card ID N       card ID held with N pieces (a new card at its first level)
//   title_account_tool DB show KEY        prints each player's user-data entry KEY
//   title_account_tool DB currency CODE N any virtual currency held ("FC" free gems, "PC" paid)
//   title_account_tool DB userdata KEY V  a user-data entry's text (JSON or a number, as stored)
//   title_account_tool DB statistic NAME N a statistic's value ("PlayerLevel", "PVP")
// Fails when no account was changed. The backend's own versus opponents (accounts no login
// reaches) are left alone. The stage rows come from the sample tables of the source tree.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "server/Database.h"
#include "server/PlayerGrants.h"
#include "server/StageProgress.h"

namespace {
// The accounts of players: those a login reaches.
const std::string kPlayers = " AND account_id IN (SELECT account_id FROM identities)";

int64_t Count(server::Database& db, const std::string& sql) {
    auto q = db.Prepare(sql);
    return q.Step() ? q.Int(0) : 0;
}

std::vector<int64_t> PlayerAccounts(server::Database& db) {
    std::vector<int64_t> ids;
    auto q = db.Prepare("SELECT DISTINCT account_id FROM identities");
    while (q.Step()) ids.push_back(q.Int(0));
    return ids;
}

// Sets one row's record in every player's stage or reverse records.
int64_t SetStageRecord(server::Database& db, int rowId, int stars) {
    if (!DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok)
        throw std::runtime_error("the sample tables do not load");
    const StageProto* stage = DataManager::AllStages().Find(rowId);
    const char* key = "CurrentStageList";
    server::BattleMode mode = server::BattleMode::Stage;
    if (!stage) {
        const ReverseProto* reverse = DataManager::AllReverses().Find(rowId);
        stage = reverse ? reverse->StageProto() : nullptr;
        key = "CurrentReverseList";
        mode = server::BattleMode::Reverse;
    }
    if (!stage) throw std::runtime_error("no stage or reverse row " + std::to_string(rowId));
    int64_t accounts = 0;
    for (int64_t account : PlayerAccounts(db)) {
        nlohmann::json records = nlohmann::json::object();
        {
            auto q = db.Prepare("SELECT value FROM user_data WHERE account_id = ? AND key = ?");
            q.Bind(1, account).Bind(2, std::string(key));
            if (q.Step()) records = nlohmann::json::parse(q.Text(0), nullptr, false);
        }
        if (!records.is_object()) records = nlohmann::json::object();
        nlohmann::json& record = records[std::to_string(rowId)];
        record = {{"stageNum", stage->Stage}, {"level", static_cast<int>(stage->Level)},
                  {"tryCount", record.is_object() ? record.value("tryCount", 1) : 1}, {"starCount", stars}};
        if (stars > 0) server::OpenNextRecord(records, mode, *stage);
        db.Prepare("INSERT INTO user_data (account_id, key, value, updated_at) VALUES (?, ?, ?, 0) "
                   "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value")
            .Bind(1, account)
            .Bind(2, std::string(key))
            .Bind(3, records.dump())
            .Run();
        ++accounts;
    }
    return accounts;
}

// Writes one row for every player's account: `sql` binds the account id, then `key` and `value`.
template <typename Value>
int64_t UpsertForPlayers(server::Database& db, const char* sql, const std::string& key, const Value& value) {
    int64_t accounts = 0;
    for (int64_t account : PlayerAccounts(db)) {
        db.Prepare(sql).Bind(1, account).Bind(2, key).Bind(3, value).Run();
        ++accounts;
    }
    return accounts;
}

// Every held card's pieces; the records otherwise as stored.
int64_t SetCardPieces(server::Database& db, int pieces) {
    int64_t accounts = 0;
    for (int64_t account : PlayerAccounts(db)) {
        nlohmann::json cards;
        {
            auto q = db.Prepare("SELECT value FROM user_data WHERE account_id = ? AND key = 'CardData'");
            q.Bind(1, account);
            if (q.Step()) cards = nlohmann::json::parse(q.Text(0), nullptr, false);
        }
        if (!cards.is_object()) continue;
        for (auto& [id, card] : cards.items())
            if (card.is_object()) card["CardPiece"] = pieces;
        db.Prepare("UPDATE user_data SET value = ? WHERE account_id = ? AND key = 'CardData'")
            .Bind(1, cards.dump())
            .Bind(2, account)
            .Run();
        ++accounts;
    }
    return accounts;
}

// Card `id` held with `pieces` pieces; a card not held yet joins as a new record.
int64_t GiveCard(server::Database& db, int id, int pieces) {
    if (!DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok)
        throw std::runtime_error("the sample tables do not load");
    int64_t accounts = 0;
    for (int64_t account : PlayerAccounts(db)) {
        nlohmann::json cards = nlohmann::json::object();
        {
            auto q = db.Prepare("SELECT value FROM user_data WHERE account_id = ? AND key = 'CardData'");
            q.Bind(1, account);
            if (q.Step()) cards = nlohmann::json::parse(q.Text(0), nullptr, false);
        }
        if (!cards.is_object()) cards = nlohmann::json::object();
        nlohmann::json& card = cards[std::to_string(id)];
        if (!card.is_object()) card = server::NewCardRecord(id, pieces);
        card["CardPiece"] = pieces;
        db.Prepare("INSERT INTO user_data (account_id, key, value, updated_at) VALUES (?, 'CardData', ?, 0) "
                   "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value")
            .Bind(1, account)
            .Bind(2, cards.dump())
            .Run();
        ++accounts;
    }
    return accounts;
}

int64_t ShowUserData(server::Database& db, const std::string& key) {
    int64_t accounts = 0;
    auto q = db.Prepare("SELECT value FROM user_data WHERE key = ?" + kPlayers);
    q.Bind(1, key);
    while (q.Step()) {
        std::printf("%s = %s\n", key.c_str(), q.Text(0).c_str());
        ++accounts;
    }
    return accounts;
}

// The amount only: a recharging currency counts on from its stored start.
int64_t SetCurrency(server::Database& db, const std::string& code, int64_t amount) {
    return UpsertForPlayers(db,
                            "INSERT INTO currencies (account_id, code, amount, recharge_from) VALUES (?, ?, ?, 0) "
                            "ON CONFLICT (account_id, code) DO UPDATE SET amount = excluded.amount",
                            code, amount);
}

int64_t SetUserData(server::Database& db, const std::string& key, const std::string& value) {
    return UpsertForPlayers(db,
                            "INSERT INTO user_data (account_id, key, value, updated_at) VALUES (?, ?, ?, 0) "
                            "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value",
                            key, value);
}

int64_t SetStatistic(server::Database& db, const std::string& name, int64_t value) {
    return UpsertForPlayers(db,
                            "INSERT INTO statistics (account_id, name, value, updated_at) VALUES (?, ?, ?, 0) "
                            "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value",
                            name, value);
}

bool Usage(const std::string& what, int argc) {
    if ((what == "tutorial" || what == "hearts" || what == "gold" || what == "pieces") && argc == 4) return true;
    if (what == "ban" && argc == 3) return true;
    if (what == "show" && argc == 4) return true;
    if (what == "card" && argc == 5) return true;
    return (what == "stage" || what == "currency" || what == "userdata" || what == "statistic") && argc == 5;
}
}  // namespace

int main(int argc, char** argv) {
    std::string what = argc >= 3 ? argv[2] : "";
    if (!Usage(what, argc)) {
        std::fprintf(stderr,
                     "usage: title_account_tool DB tutorial STEP | ban | stage ROW STARS | hearts N | gold N | "
                     "pieces N | card ID N | show KEY | currency CODE N | userdata KEY VALUE | statistic NAME N\n");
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
        } else if (what == "ban") {
            accounts = Count(db, "SELECT COUNT(*) FROM accounts WHERE id IN (SELECT account_id FROM identities)");
            db.Prepare("UPDATE accounts SET banned = 1 WHERE id IN (SELECT account_id FROM identities)").Run();
            std::printf("accounts banned: %lld\n", static_cast<long long>(accounts));
        } else if (what == "stage") {
            accounts = SetStageRecord(db, std::stoi(argv[3]), std::stoi(argv[4]));
            std::printf("accounts with row %s at %s stars: %lld\n", argv[3], argv[4], static_cast<long long>(accounts));
        } else if (what == "pieces") {
            accounts = SetCardPieces(db, std::stoi(argv[3]));
            std::printf("accounts with %s pieces of every card: %lld\n", argv[3], static_cast<long long>(accounts));
        } else if (what == "card") {
            accounts = GiveCard(db, std::stoi(argv[3]), std::stoi(argv[4]));
            std::printf("accounts holding card %s with %s pieces: %lld\n", argv[3], argv[4], static_cast<long long>(accounts));
        } else if (what == "show") {
            accounts = ShowUserData(db, argv[3]);
        } else if (what == "currency") {
            accounts = SetCurrency(db, argv[3], std::stoll(argv[4]));
            std::printf("accounts with %s %s: %lld\n", argv[4], argv[3], static_cast<long long>(accounts));
        } else if (what == "userdata") {
            accounts = SetUserData(db, argv[3], argv[4]);
            std::printf("accounts with %s = %s: %lld\n", argv[3], argv[4], static_cast<long long>(accounts));
        } else if (what == "statistic") {
            accounts = SetStatistic(db, argv[3], std::stoll(argv[4]));
            std::printf("accounts with %s = %s: %lld\n", argv[3], argv[4], static_cast<long long>(accounts));
        } else {
            accounts = SetCurrency(db, what == "hearts" ? "HE" : "GO", std::stoll(argv[3]));
            std::printf("accounts with %s %s: %lld\n", argv[3], what.c_str(), static_cast<long long>(accounts));
        }
        return accounts > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "title_account_tool: %s\n", e.what());
        return 1;
    }
}
