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
// Every change goes through the storage's own interface, one transaction per account, so that a
// running backend's kept records see it. Fails when no account was changed. The backend's own versus opponents (accounts no login
// reaches) are left alone. The stage rows come from the sample tables of the source tree.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "server/Accounts.h"
#include "server/Database.h"
#include "server/PlayerGrants.h"
#include "server/PlayerRecords.h"
#include "server/StageProgress.h"

namespace {
using server::PlayerRecords;

void LoadTables() {
    if (!DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok)
        throw std::runtime_error("the sample tables do not load");
}

nlohmann::json StoredJson(PlayerRecords& records, const char* key) {
    auto text = records.UserData(key);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// Runs `change` on every player's records, one transaction each; how many accounts it changed.
template <typename Change>
int64_t ForEachPlayer(server::Database& db, Change change) {
    int64_t accounts = 0;
    for (int64_t account : server::SignedInAccounts(db)) {
        server::Transaction tx(db);
        auto records = server::OpenPlayerRecords(db, account);
        if (!change(account, *records)) continue;
        tx.Commit();
        ++accounts;
    }
    return accounts;
}

// Sets one row's record in every player's stage or reverse records.
int64_t SetStageRecord(server::Database& db, int rowId, int stars) {
    LoadTables();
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
    return ForEachPlayer(db, [&](int64_t, PlayerRecords& records) {
        nlohmann::json stored = StoredJson(records, key);
        if (!stored.is_object()) stored = nlohmann::json::object();
        nlohmann::json& record = stored[std::to_string(rowId)];
        record = {{"stageNum", stage->Stage}, {"level", static_cast<int>(stage->Level)},
                  {"tryCount", record.is_object() ? record.value("tryCount", 1) : 1}, {"starCount", stars}};
        if (stars > 0) server::OpenNextRecord(stored, mode, *stage);
        records.PutUserData(key, stored.dump(), 0);
        return true;
    });
}

// Every held card's pieces; the records otherwise as stored.
int64_t SetCardPieces(server::Database& db, int pieces) {
    return ForEachPlayer(db, [&](int64_t, PlayerRecords& records) {
        nlohmann::json cards = StoredJson(records, "CardData");
        if (!cards.is_object()) return false;
        for (auto& [id, card] : cards.items())
            if (card.is_object()) card["CardPiece"] = pieces;
        records.PutUserData("CardData", cards.dump(), 0);
        return true;
    });
}

// Card `id` held with `pieces` pieces; a card not held yet joins as a new record.
int64_t GiveCard(server::Database& db, int id, int pieces) {
    LoadTables();
    return ForEachPlayer(db, [&](int64_t, PlayerRecords& records) {
        nlohmann::json cards = StoredJson(records, "CardData");
        if (!cards.is_object()) cards = nlohmann::json::object();
        nlohmann::json& card = cards[std::to_string(id)];
        if (!card.is_object()) card = server::NewCardRecord(id, pieces);
        card["CardPiece"] = pieces;
        records.PutUserData("CardData", cards.dump(), 0);
        return true;
    });
}

int64_t ShowUserData(server::Database& db, const std::string& key) {
    int64_t accounts = 0;
    for (int64_t account : server::SignedInAccounts(db))
        if (auto text = server::OpenPlayerRecords(db, account)->UserData(key)) {
            std::printf("%s = %s\n", key.c_str(), text->c_str());
            ++accounts;
        }
    return accounts;
}

// The amount only: a recharging currency counts on from its stored start.
int64_t SetCurrency(server::Database& db, const std::string& code, int64_t amount) {
    return ForEachPlayer(db, [&](int64_t, PlayerRecords& records) {
        server::StoredCurrency stored = records.Currency(code).value_or(server::StoredCurrency{});
        stored.amount = amount;
        records.PutCurrency(code, stored);
        return true;
    });
}

int64_t SetUserData(server::Database& db, const std::string& key, const std::string& value) {
    return ForEachPlayer(db, [&](int64_t, PlayerRecords& records) {
        records.PutUserData(key, value, 0);
        return true;
    });
}

// Only players who reached the tutorial at all.
int64_t SetTutorial(server::Database& db, const std::string& step) {
    return ForEachPlayer(db, [&](int64_t, PlayerRecords& records) {
        if (!records.UserData("TutorialNum")) return false;
        records.PutUserData("TutorialNum", step, 0);
        return true;
    });
}

int64_t SetStatistic(server::Database& db, const std::string& name, int64_t value) {
    return ForEachPlayer(db, [&](int64_t, PlayerRecords& records) {
        records.PutStatistic(name, value, 0);
        return true;
    });
}

int64_t BanPlayers(server::Database& db) {
    return ForEachPlayer(db, [&](int64_t account, PlayerRecords&) {
        auto found = server::Accounts(db).FindById(account);
        return found && server::Accounts(db).SetBanned(found->playerId, true);
    });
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
        auto opened = server::OpenDatabase(argv[1]);
        server::Database& db = *opened;
        int64_t accounts = 0;
        if (what == "tutorial") {
            accounts = SetTutorial(db, argv[3]);
            std::printf("accounts moved to tutorial step %s: %lld\n", argv[3], static_cast<long long>(accounts));
        } else if (what == "ban") {
            accounts = BanPlayers(db);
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
