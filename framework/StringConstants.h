// String-table ids that code names directly, the ids of some table enumerations' names, and the
// loading tips. The texts themselves live in the string tables.
#pragma once
#include "data/TableEnums.h"
#include <map>

// Holds no state: only compile-time ids, constant maps and static functions. The numbers must
// match the keys of the string tables, and nothing here checks that. Ids fall into bands: general
// words up to 256, titles and formats from 10001, messages from 20001, server errors from 50001,
// tutorial texts from 70001 and loading tips from 120001, with a few single ids outside them. As
// the constants are compiled into their users, a changed number needs those users rebuilt.
struct StringConstants {
    // General words and labels
    static constexpr int CONFIRM = 1;
    // A number without a name in this list is not thereby free: the name maps use 43 to 49, 106 to
    // 108, 164, 174, 177, 178, 189 to 192 and 297 of this band.
    static constexpr int CANCEL = 8;
    static constexpr int CONNECT_LINK = 26;
    static constexpr int DISCONNECT_LINK = 27;
    static constexpr int USE = 28;
    static constexpr int HP = 34;
    static constexpr int RANGE = 36;
    static constexpr int DAMAGE = 37;
    static constexpr int TARGET_COUNT = 38;
    static constexpr int ATTACK_SPEED = 39;
    static constexpr int UPGRADE = 42;
    // Separate from CHANGE_NICKNAME_PLACEHOLDER, 255.
    static constexpr int NICKNAME_PLACEHOLDER = 57;
    static constexpr int GET = 63;
    static constexpr int BUY = 78;
    // The bare word; HEAL_FORMAT, 10025, is another text.
    static constexpr int HEAL = 91;
    static constexpr int CHECK_INTERNET = 94;
    static constexpr int SETTING_LOGINTYPE = 95;
    static constexpr int LOADING_BUNDLE = 96;
    static constexpr int TRY_LOGIN = 97;
    static constexpr int LOADING_USERDATA = 98;
    static constexpr int CREATING_NICKNAME = 99;
    static constexpr int ACCESS_SUCCESS = 100;
    // Not the server's error text, which is ERR_ALREADY_BUY, 50012.
    static constexpr int ALREADY_BUY = 102;
    static constexpr int STAGE = 145;
    // Directly follows 164, which CLASS_TYPE_NAMES uses for Skill.
    static constexpr int NO_APPLY_SYNERGY = 165;
    static constexpr int SELECT_ITEM_DESC = 187;
    static constexpr int REMAIN_MONSTER = 196;
    static constexpr int TIME = 197;
    // The bare word; WAVE_COUNT, 10023, is a separate entry.
    static constexpr int WAVE = 198;
    static constexpr int MOVE_TO_STORE = 203;
    static constexpr int EQUIP_COMPLETE = 206;
    static constexpr int COMPLETE = 218;
    // The two states of today's reward have an id each, 249 and 250, so the caller picks one by
    // state.
    static constexpr int CAN_GET_TODAY_REWARD = 249;
    static constexpr int ALREADY_GET_TODAY_REWARD = 250;
    static constexpr int TIRPLE_PACKAGE_IMMEDIATELY_BUY_DESC = 254;
    static constexpr int CHANGE_NICKNAME_PLACEHOLDER = 255;
    static constexpr int GO_TO_IMMEDIATLEY = 256;

    // Titles and formats
    static constexpr int STAGE_TITLE = 10001;
    static constexpr int AVERAGE_ELIXIR_COST = 10002;
    // There are three level texts: this one, LEVEL_WITHOUT_COMMA next to it, and LV_WITH_COMMA at
    // 10009. They are separate table rows, so changing one leaves the others as they are.
    static constexpr int LEVEL_WITH_COMMA = 10003;
    static constexpr int LEVEL_WITHOUT_COMMA = 10004;
    static constexpr int SECONDS = 10005;
    static constexpr int REMAIN_COUNT = 10006;
    static constexpr int CHAPTER = 10007;
    static constexpr int SHAMANPASS_SEASON = 10008;
    static constexpr int LV_WITH_COMMA = 10009;
    static constexpr int NEXT_AVERAGE_LEVEL = 10016;
    // One of three purchase questions, with WOULD_YOU_BUY at 20037 and WOULD_YOU_BUY_SEASON_ITEM
    // at 20045.
    static constexpr int WOULD_YOU_BUY_ANY = 10017;
    static constexpr int NEED_OVER_LEVEL = 10018;
    static constexpr int COMPLETED_SYNERGY = 10019;
    static constexpr int COMPLETED_QUEST = 10020;
    static constexpr int COMPLETED_SHAMANPASS = 10021;
    static constexpr int REQUIRED_COUNT = 10022;
    static constexpr int WAVE_COUNT = 10023;
    static constexpr int TOAST_INSPECT_MESSAGE = 10024;
    static constexpr int HEAL_FORMAT = 10025;
    static constexpr int ACCRUE_PAY = 10026;
    // Distinct from REMAIN_TIME_FORMAT, 10030; the two ids are not interchangeable.
    static constexpr int REMAIN_TIME = 10027;
    static constexpr int NOTICE_FORMAT = 10028;
    static constexpr int NEED_OVER_STAGE = 10029;
    static constexpr int REMAIN_TIME_FORMAT = 10030;
    static constexpr int STORE_VALUE = 10031;
    static constexpr int REVERSE_TITLE = 10032;
    // The two package titles come first and their descriptions after them, so a description is its
    // title plus 2: 10033 goes with 10035, and 10034 with 10036.
    static constexpr int STAGE_PACKAGE_TITLE = 10033;
    static constexpr int REVERSE_PACKAGE_TITLE = 10034;
    static constexpr int STAGE_PACKAGE_DESC = 10035;
    static constexpr int REVERSE_PACKAGE_DESC = 10036;
    // The matching text for the normal chapter is at 10066, not at the next number.
    static constexpr int REQUIRE_CLEAR_EASY_CHAPTER = 10037;
    static constexpr int GET_GEM_FORMAT = 10039;
    static constexpr int RANK_FORMAT = 10040;
    // Minute, hour and day are three texts with consecutive ids, 10042 to 10044, so the unit is
    // chosen by id.
    static constexpr int MINUTE_BEFORE = 10042;
    static constexpr int HOUR_BEFORE = 10043;
    static constexpr int DAY_BEFORE = 10044;
    // Both failures come before both successes; for the same side, success is failure plus 2:
    // 10046 and 10048 for attack, 10047 and 10049 for defence.
    static constexpr int ATTACK_FAIL = 10046;
    static constexpr int DEFENSE_FAIL = 10047;
    static constexpr int ATTACK_SUCCESS = 10048;
    static constexpr int DEFENSE_SUCCESS = 10049;
    // Of the numbers skipped before this one, 10050 to 10054 are taken by SKINBUFF_NAMES.
    static constexpr int PVP_ROUND = 10059;
    static constexpr int LIMIT_DESC = 10060;
    // Title and description of the same notice, to be changed together.
    static constexpr int GROW_QUEST_DAY_TITLE = 10061;
    static constexpr int GROW_QUEST_DAY_DESC = 10062;
    static constexpr int REQUIRE_CLEAR_NORMAL_CHAPTER = 10066;

    // Messages
    static constexpr int TITLE_NOTICE = 20001;
    // Title and description are separate ids; POPUP_CHANGE_LANGUAGE below has a single one.
    static constexpr int POPUP_EXIT_GAME_TITLE = 20002;
    static constexpr int POPUP_EXIT_GAME_DESC = 20003;
    static constexpr int POPUP_CHANGE_LANGUAGE = 20004;
    static constexpr int BAD_WORDS = 20005;
    static constexpr int ALREADY_USE_ID = 20006;
    static constexpr int NICKNAME_LENGTH_ERROR = 20007;
    static constexpr int NO_INTERNET_DESCRIPTION = 20008;
    static constexpr int NOT_ENOUGH_ELIXIR = 20009;
    static constexpr int NONE_SKILL_TARGET = 20010;
    static constexpr int SKILL_CANT_USE_YET = 20011;
    static constexpr int CREATE_NICKNAME_SUCCESS = 20012;
    static constexpr int LOGIN_FAIL = 20013;
    static constexpr int DATA_LOAD_FAIL = 20014;
    static constexpr int CONNECTION_LOST = 20015;
    static constexpr int BUY_HEART = 20016;
    static constexpr int FIRST_FAIL_GIFT = 20017;
    static constexpr int CANT_PLAY_INIT_TIME = 20018;
    // A pair with the description at 20020.
    static constexpr int SERVER_CONNECTION_ERROR_NOTICE = 20019;
    static constexpr int SERVER_CONNECTION_ERROR_DESC = 20020;
    static constexpr int SETUP_SYNTHESIS_TARGETS = 20022;
    static constexpr int ACQUIRE_CARD_BEFORE_APPLY_SYNERGY = 20023;
    static constexpr int SELECT_CARD_FIRST = 20024;
    static constexpr int ALREADY_SET_CARD = 20025;
    static constexpr int BATTLE_UPGRADE_LOCK_FOR_LEVEL = 20026;
    static constexpr int NEED_THREE_STARS = 20027;
    static constexpr int GAME_INSTPECTIONING = 20028;
    static constexpr int CANT_USE_ON_TUTORIAL = 20029;
    static constexpr int ID_GENERATION_GIFT_ARRIVED = 20030;
    static constexpr int NO_AREA_BUILD = 20031;
    static constexpr int ONLY_AVAILABLE_BEFORE_GAME = 20032;
    static constexpr int OPEN_THE_CHEST_CLICK_CHEST = 20033;
    static constexpr int AGREE_TO_TERM = 20034;
    static constexpr int AGREE_TO_PERSONAL = 20035;
    // Three ids speak of an upgrade limit: this one, CANT_UPGRADE_ANYMORE at 20057 and the
    // server's ERR_CANT_UPGRADE_OVER_MAX_LEVEL at 50006. The first and last differ in name only by
    // the prefix and one underscore.
    static constexpr int CANT_UPGRADE_OVER_MAXLEVEL = 20036;
    static constexpr int WOULD_YOU_BUY = 20037;
    static constexpr int DEVELOP_CONTENT = 20038;
    static constexpr int UPDATE_APPLICATION = 20039;
    static constexpr int WOULD_YOU_UPDATE = 20040;
    static constexpr int LAST_STAGE = 20041;
    static constexpr int MOVE_TO_LOBBY = 20042;
    static constexpr int LOAD_TO_ADS = 20043;
    static constexpr int CANT_PLAY_TODAY = 20044;
    static constexpr int WOULD_YOU_BUY_SEASON_ITEM = 20045;
    static constexpr int NOT_ENOUGH_SUMMON_COUNT = 20046;
    static constexpr int NOT_EXIST_SUMMONS = 20047;
    static constexpr int HAVE_TO_CLEAR_BEFORE_STAGE = 20048;
    static constexpr int MOVE_TO_NEXT_STAGE = 20049;
    // The gold and gem texts here are not the server's: ERR_NOT_ENOUGH_GOLD is 50003 and
    // ERR_NOT_ENOUGH_GEM 50004.
    static constexpr int NOT_ENOUGH_GOLD_GO_TO_STORE = 20050;
    static constexpr int NOT_ENOUGH_GEM_GO_TO_STORE = 20051;
    static constexpr int ALREADY_GET = 20053;
    static constexpr int ALREADY_SET_LINK = 20056;
    static constexpr int CANT_UPGRADE_ANYMORE = 20057;
    // Leaving and retrying have their own texts per mode: 20058 and 20059 here,
    // INFINITE_WAVE_RETRY_DESC at 20072 and PVP_QUIT_DESC at 20073.
    static constexpr int BATTLE_QUIT_ASK_DESC = 20058;
    static constexpr int BATTLE_RETRY_ASK_DESC = 20059;
    static constexpr int BEGINNER_PACKAGE_DESC = 20060;
    static constexpr int NOTI_GOLD_TITLE = 20066;
    static constexpr int NOTI_GOLD_DESC = 20067;
    static constexpr int SUPER_VALUE_PACKAGE_DESC = 20068;
    static constexpr int TODAY_INFINITE_WAVE_REWARD_GET_DESC = 20069;
    static constexpr int INFINITE_WAVE_RETRY_DESC = 20072;
    static constexpr int PVP_QUIT_DESC = 20073;
    static constexpr int PVP_NOT_SEARTCH_ENEMY = 20074;
    static constexpr int TICKET_BUY_DESC = 20079;
    static constexpr int CAN_GET_GROW_QUEST_LAST_DAY = 20080;
    static constexpr int CAN_GET_ALL_QUEST_CLEAR = 20081;
    // Lies outside the message band, while its description, BEGINNER_PACKAGE_DESC, is inside it at
    // 20060; neither can be worked out from the other.
    static constexpr int BEGINNER_PACKAGE = 40008;

    // Server error texts
    static constexpr int ERR_MISSING_CARD = 50001;
    // These are string ids, ready for a text lookup; this struct holds no conversion from a
    // server's own error code.
    static constexpr int ERR_NOT_ENOUGH_HEART = 50002;
    static constexpr int ERR_NOT_ENOUGH_GOLD = 50003;
    static constexpr int ERR_NOT_ENOUGH_GEM = 50004;
    static constexpr int ERR_CHECK_PLAY_STAGE = 50005;
    static constexpr int ERR_CANT_UPGRADE_OVER_MAX_LEVEL = 50006;
    static constexpr int ERR_CANT_UPGRADE_CARD = 50007;
    static constexpr int ERR_ALREADY_GOT_GIFT = 50008;
    static constexpr int ERR_LACK_CARD_COUNT = 50009;
    static constexpr int ERR_NOT_UPDATE_DAY = 50010;
    static constexpr int ERR_CANT_BUY_CARD = 50011;
    static constexpr int ERR_ALREADY_BUY = 50012;
    static constexpr int ERR_NOT_AVAILABLE_YET = 50013;
    // 50014 has no name here, so the position in this list cannot stand in for the id.
    static constexpr int ERR_NOT_ENOUGH_POINT = 50015;
    static constexpr int ERR_QUEST_LIST_IS_FULL = 50016;
    static constexpr int ERR_EXPIRE_TOKEN = 50017;
    static constexpr int ERR_SHAMANPASS_BUY = 50018;
    static constexpr int ERR_CHECK_CONDITION = 50019;
    static constexpr int ERR_INFINITEWAVE_PAY_REWARD_BUY = 50020;
    static constexpr int ERR_CANT_SYNTHESIS = 50021;
    static constexpr int ERR_BAN_ID = 50022;
    static constexpr int ERR_DAILYDUNGEON_COUNT_ZERO = 50023;
    static constexpr int ERR_NOT_ENOUGH_HONOR_BELL = 50025;
    static constexpr int ERR_WRONG_COUPON_NUMBER = 50026;
    static constexpr int ERR_ALREADY_USE_COUPON = 50027;
    static constexpr int ERR_ALREADY_GET_SAME_COUPON = 50028;
    // Shares the number band of the errors but not their ERR_ prefix, so a search for the prefix
    // passes it by.
    static constexpr int UPGRADE_WAIT_TIME = 50029;

    // Tutorial texts
    static constexpr int TUTO_WELCOME = 70001;
    // Ids run without a gap from 70001 to 70027, then in the blocks 70035 to 70040, 70043 to 70050
    // and 71002 to 71008. Name each step's constant; adding 1 to the last id of a block leads to a
    // number without a name.
    static constexpr int TUTO_SELECT_TANKER = 70002;
    static constexpr int TUTO_SELECT_ENABLE_PLACE = 70003;
    static constexpr int TUTO_SELECT_ATTACKER = 70004;
    static constexpr int TUTO_FINISH_CREATE_ANIMALS = 70005;
    static constexpr int TUTO_SELECT_FIREBALL = 70006;
    // The single and the multiple fireball have their own select texts, 70006 and 70007; the
    // explanation at 70008 belongs to the multiple one.
    static constexpr int TUTO_SELECT_FIREBALL_MULTI = 70007;
    static constexpr int TUTO_INFO_FIREBALL_MULTI = 70008;
    static constexpr int TUTO_FINISH = 70009;
    static constexpr int TUTO_TOTAL_MONSTERS = 70010;
    static constexpr int TUTO_DOUBLE_SPEED = 70011;
    static constexpr int TUTO_SETTINGS = 70012;
    static constexpr int TUTO_ELIXIR = 70013;
    static constexpr int TUTO_BUILD_GROUND_INFO = 70014;
    static constexpr int TUTO_BUILD_TANKER_PLACE = 70015;
    static constexpr int TUTO_BUILD_ATTACKER_PLACE = 70016;
    static constexpr int TUTO_MAINCHARACTER = 70017;
    static constexpr int TUTO_BUILD_FINISH_INFO = 70018;
    static constexpr int TUTO_SOUL_UPGRADE = 70019;
    static constexpr int TUTO_BUILD_RECALL_INFO = 70020;
    static constexpr int TUTO_CARD_INFO = 70021;
    static constexpr int TUTO_LOBBY_INFO = 70022;
    static constexpr int TUTO_LOBBY_CLICK_REVERSE_BUTTON = 70023;
    static constexpr int TUTO_REVERSE_INFO = 70024;
    // Tanker and attacker have their select texts at 70002 and 70004, far from this one, so the id
    // does not follow from the class number.
    static constexpr int TUTO_SELECT_HELPER = 70025;
    static constexpr int TUTO_CLICK_STAGE_BUTTON = 70026;
    static constexpr int TUTO_CLICK_CARDSETTING_BUTTON = 70027;
    static constexpr int TUTO_UPGRADE_SORT = 70035;
    static constexpr int TUTO_UPGRADE_BUTTON_INFO = 70036;
    static constexpr int TUTO_UPGRADE_USE_BUTTON = 70037;
    // Not part of the TUTO_CARDSETTING_INFO group, which starts at 71002.
    static constexpr int TUTO_CARD_SET_INFO = 70038;
    static constexpr int TUTO_MERGE_INFO = 70039;
    static constexpr int TUTO_SYNERGY_INFO = 70040;
    static constexpr int TUTO_TOUCH_GEM_UPGRADE = 70043;
    // Before and after are two texts, 70044 and 70045; TUTO_SHAMAN_UPGRADE_INFO at 71006 is a
    // third.
    static constexpr int TUTO_SHAMAN_UPGRADE_BEFORE_INFO = 70044;
    static constexpr int TUTO_SHAMAN_UPGRADE_AFTER_INFO = 70045;
    static constexpr int TUTO_STAGE_LEVEL_INFO = 70046;
    static constexpr int TUTO_CLICK_STAGE_NORMAL_BUTTON = 70047;
    static constexpr int TUTO_SUMMON_MOVE_SUCCESS = 70048;
    static constexpr int TUTO_TOUCH_SUMMON_ON_BATTLE = 70049;
    static constexpr int TUTO_UPGRADE_SUMMON_ON_BATTLE = 70050;
    static constexpr int TUTO_CARDSETTING_INFO_DECK = 71002;
    static constexpr int TUTO_CARDSETTING_INFO_LIST = 71003;
    static constexpr int TUTO_CARDSETTING_INFO_TAB = 71004;
    static constexpr int TUTO_SHAMAN_TOUCH = 71005;
    static constexpr int TUTO_SHAMAN_UPGRADE_INFO = 71006;
    static constexpr int TUTO_SHAMAN_SKIN_INFO = 71007;
    static constexpr int TUTO_MAIN_OTHER_CONTENTS = 71008;
    // Stands alone outside the tutorial band, though it is listed with it.
    static constexpr int REVIEW = 110014;

    // Loading tips: TIP_MIN up to TIP_MAX, the upper bound excluded.
    static constexpr int TIP_MIN = 120001;
    // The bounds give 120013 - 120001 = 12 tips. A further tip with id 120013 needs this raised to
    // 120014; keep the ids between the bounds unbroken, as any of them can be drawn.
    static constexpr int TIP_MAX = 120013;
    // A random tip id from the shared generator.
    static int TIP();

    // Names of table enumerations, keyed by the enumeration's integer value.
    static const std::map<int, int> GRADE_NAMES;             // GradeType
    // Keys are the enumeration's numbers, so renumbering an enumeration means changing its map as
    // well.
    static const std::map<int, int> ATTACK_TYPE_NAMES;       // AttackType
    static const std::map<int, int> SPLASH_TYPE_NAME;        // SplashType
    // Ids do not rise with the key: VeryFast 0 gives 189 and Fast 1 gives 190, but Normal 2 gives
    // 174, so 189 plus the value would name the wrong text.
    static const std::map<int, int> ATTACK_SPEED_TYPE_NAME;  // AttackSpeedType
    // Skill, 3, has id 164, not the 109 that counting on from Helper's 108 would suggest.
    static const std::map<int, int> CLASS_TYPE_NAMES;        // ClassType
    // NONE is an entry of its own with id 0, and the last buff, 6, leaves the 10050 run for 297.
    static const std::map<int, int> SKINBUFF_NAMES;          // SkinBuffType

    // The id of a value's name; 0 (the empty text) for a value the map lacks.
    static int GradeName(int grade);
    static int AttackTypeName(int attackType);
    static int SplashTypeName(int splashType);
    // Has no typed overload below, unlike the other lookups; pass the number.
    static int AttackSpeedTypeName(int attackSpeedType);
    static int ClassTypeName(int classType);
    // A result of 0 means either NONE or an unknown value; the caller cannot tell them apart.
    static int SkinBuffName(int skinBuffType);
    // The cast makes the call pick the integer overload; without it the function would call
    // itself. Its typed siblings work the same way, so the fallback to 0 covers them too.
    static int GradeName(GradeType grade) { return GradeName(static_cast<int>(grade)); }
    static int AttackTypeName(AttackType type) { return AttackTypeName(static_cast<int>(type)); }
    static int SplashTypeName(SplashType type) { return SplashTypeName(static_cast<int>(type)); }
    static int ClassTypeName(ClassType type) { return ClassTypeName(static_cast<int>(type)); }
    static int SkinBuffName(SkinBuffType type) { return SkinBuffName(static_cast<int>(type)); }
};
