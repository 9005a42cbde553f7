#include "data/StoreRows.h"

#include "data/DateText.h"

// Non-empty texts were checked when the table was read.
std::optional<std::chrono::local_seconds> StoreProto::StartTime() const {
    return DateText::ParseLocalDateTime(mStartTime);
}
std::optional<std::chrono::local_seconds> StoreProto::EndTime() const { return DateText::ParseLocalDateTime(mEndTime); }
