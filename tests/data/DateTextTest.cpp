/*
 * Checks how a date text becomes a local time, with one table of texts and the value each must
 * give, or nullopt where the text must be refused.
 */
#include "data/DateText.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// With the year last, the month comes first: 05/01/2024 is 1 May. A missing time means midnight,
// and spaces around the text are ignored.
TEST(DateText, ReadsTheSaleWindowForms) {
    struct Case {
        const char* text;
        std::optional<local_seconds> expected;
    } cases[] = {
        {"2024-05-01", local_days{2024y / 5 / 1}},
        {"2024-05-01 10:30", local_days{2024y / 5 / 1} + 10h + 30min},
        {"2024-05-01T10:30:15", local_days{2024y / 5 / 1} + 10h + 30min + 15s},
        {"2024/05/01 00:00:00.000", local_days{2024y / 5 / 1}},
        {"2024.5.1 23:59:59", local_days{2024y / 5 / 1} + 23h + 59min + 59s},
        {"05/01/2024 10:00:00", local_days{2024y / 5 / 1} + 10h},
        {" 2024-05-01 ", local_days{2024y / 5 / 1}},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-05-01 24:00", std::nullopt},
        {"2024-05-01 10:30Z", std::nullopt},
        {"01-05-24", std::nullopt},
        // The tables' own form, read by a shorter path, is checked as strictly as any other.
        {"2099-12-31 23:59:59", local_days{2099y / 12 / 31} + 23h + 59min + 59s},
        {"2024-02-29 00:00:00", local_days{2024y / 2 / 29}},
        {"2023-02-29 00:00:00", std::nullopt},
        {"2024-13-01 00:00:00", std::nullopt},
        {"2024-01-01 24:00:00", std::nullopt},
        {"2024-01-01 10:60:00", std::nullopt},
        {"2024-01-01 10:00:60", std::nullopt},
        {"2024-01-0x 10:00:00", std::nullopt},
    };
    // A refused text equals only nullopt, so reading a bad date as some valid time fails too, and
    // the message shows which text it was.
    for (const auto& c : cases) EXPECT_EQ(DateText::ParseLocalDateTime(c.text), c.expected) << c.text;
}

}  // namespace
