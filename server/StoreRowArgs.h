// Reading a store call's row: the body's member names a store row, which must be of the call's
// sell type; its gem or gold price must be a whole number. Each miss is a refusal the caller
// answers with ERR_CHECK_CONDITION; a price that is not whole is logged too, as a table fault.
#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "data/StoreRows.h"
#include "server/CloudFunctions.h"

namespace server {

// The row named by `member` ("storeId") when it exists and is of `sellType`; null otherwise.
const StoreProto* StoreRowArg(const nlohmann::json& args, const char* member, SellType sellType);
// The row's whole price; none, with a log line, when its price text is not a whole number.
std::optional<int> WholePriceOf(CloudContext& ctx, const StoreProto& row);

}  // namespace server
