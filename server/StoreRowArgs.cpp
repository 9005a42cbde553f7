/*
 * Turns a request's store id into a table row and the row's price text into a number; a miss comes
 * back as null or none.
 */
#include "server/StoreRowArgs.h"

#include <string>

#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "engine/Log.h"
#include "server/GameArgs.h"

namespace server {

const StoreProto* StoreRowArg(const nlohmann::json& args, const char* member, SellType sellType) {
    auto id = args::Int(args, member);
    if (!id) return nullptr;
    const StoreProto* row = DataManager::Stores().Find(static_cast<int>(*id));
    // A row of another type counts as missing, so an Ads row's id cannot buy gold.
    return row && row->SellType == sellType ? row : nullptr;
}

std::optional<int> WholePriceOf(CloudContext& ctx, const StoreProto& row) {
    auto price = WholePrice(row.Price);
    if (!price) {
        std::string line = ctx.FunctionName() + " refused: store row " + std::to_string(row.ID) + " has the price '" +
                           row.Price + "', not a whole number";
        engine::Log::Error(line);
        ctx.Log(line);
    }
    return price;
}

}  // namespace server
