// The hidden offers the lobby opens for one player (user data "HiddenStore": {key: {"Time": its
// end, UTC, "IsBuy"}}). Each sets its offer's end to now plus the title's hiddenOfferSeconds and
// answers every offer: {"HiddenStore": {...}}.
//
//   "UpdateBeginnerPackage" {}            key "BeginnerPackage": the player has an Easy reverse
//                                         record and no such offer yet;
//   "UpdateSuperValuePackage" {"value"}   key "Super Value Package <value>": the value is the due
//                                         one (1 before the series, N + 1 once package N was
//                                         granted, 0 after the last: nothing opens), the tutorial
//                                         is at step 6 or later; an offer already open answers
//                                         the offers unchanged;
//   "UpdateChapterPackages" {"keyName"}   a chapter-package store row of that name, earned by the
//                                         player's stored Easy records (data/ChapterPackageRule.h),
//                                         no such offer yet;
//   "RestoreHiddenPackage" {"keyName"}    an offer the player holds, not bought and over.
// Refusals (nothing written): ERR_CHECK_CONDITION for a missing or mistyped field, an unknown key
// or a condition not met; ERR_ALREADY_BUY for an offer already held (restoring: one bought).
#pragma once

namespace server {

class BackendServer;

void RegisterHiddenPackageFunctions(BackendServer& server);

}  // namespace server
