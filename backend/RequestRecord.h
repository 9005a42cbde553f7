// What request records share: a record with no fields travels as an empty object (to which
// the network layer adds "sessionTicket").
#pragma once
#include "engine/Json.h"

#define BRACKMOOR_REQUEST_WITHOUT_FIELDS(Type)                                        \
    template <typename BrkJsonType>                                                   \
    inline void to_json(BrkJsonType& brkJson, const Type&) {                          \
        brkJson = BrkJsonType::object();                                              \
    }                                                                                 \
    template <typename BrkJsonType>                                                   \
    inline void from_json(const BrkJsonType& brkJson, Type&) {                        \
        ::engine::detail::RequireJsonObject(brkJson, #Type);                          \
    }
