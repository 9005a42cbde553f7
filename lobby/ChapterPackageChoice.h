// The chapter-clear package the lobby offers at its entry: the first earned package (the rule of
// data/ChapterPackageRule.h, on the player's furthest Easy stage and reverse records) that the
// player holds no offer of. A bought or expired offer is passed over; a running one stops the
// walk, so two chapter offers never run at once.
#pragma once
#include <optional>
#include <string>

#include "data/StageRows.h"
#include "engine/DateTime.h"

class UserManager;

namespace ChapterPackageChoice {

std::optional<std::string> Choose(const UserManager& model, engine::DateTime now);

// The Easy stage row of the furthest Easy stage record, and the stage row the furthest Easy
// reverse record is played on; null (logged when a record has no row) when there is none.
const StageProto* LastEasyStage(const UserManager& model);
const StageProto* LastEasyReverseStage(const UserManager& model);

}  // namespace ChapterPackageChoice
