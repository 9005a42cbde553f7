// What the player model and the response records need from screens, the local save and the
// network, set by those systems when they start. Each unset service is a logged no-op, so the
// model and the answers run (and are tested) without any screen or transport.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "backend/CombinedPlayerData.h"
#include "backend/PendingCall.h"
#include "backend/PlayerRecords.h"
#include "framework/WindowResult.h"

class CardData;
class ResponseBase;

// The kinds of slide notice the model queues (the values of the slide manager's types).
enum class SlideNoticeKind { DailyQuest = 1, ShamanPass = 2, Synergy = 3 };

struct PlayerModelServices {
    // Network: the combined data with virtual currencies only, without the click blocker.
    static inline std::function<std::shared_ptr<PendingCall<CombinedPlayerData>>(const std::string& playerId)>
        RequestCurrencyRefresh;
    // Network: the cloud call that grants a resumed purchase (RequestPurchasePayShamanPass,
    // RequestPurchasePayCash or RequestPurchasePackages), with or without the click blocker;
    // Result is the parsed answer, not yet applied.
    static inline std::function<std::shared_ptr<PendingCall<std::shared_ptr<ResponseBase>>>(
        PurchaseType type, const std::string& productName, bool block)>
        SendPurchase;

    // Screens.
    // The reveal of a card obtained for the first time; done when the player closes it.
    static inline std::function<std::shared_ptr<WindowResult<>>(const CardData& card)> OpenNewCardPopup;
    static inline std::function<void(SlideNoticeKind kind, const std::string& text)> QueueSlideMessage;
    static inline std::function<void(const std::string& text)> ShowToast;
    // The heart-recharge popup: the lobby's in "MainScene", the battle's elsewhere.
    static inline std::function<void(bool inLobby)> OpenHeartRechargePopup;
    // The global yes/no popup (title, text, yes and no as string-table ids, back key allowed).
    static inline std::function<std::shared_ptr<WindowResult<bool>>(int title, int text, int yes, int no)> OpenYesNoPopup;
    static inline std::function<void()> OpenStorePage;

    // String tables: the text of a string-table id.
    static inline std::function<std::string(int id)> GetText;

    // Local save record.
    static inline std::function<bool()> GetFirstLegendReview;
    static inline std::function<void(bool)> SetFirstLegendReview;
    static inline std::function<void(engine::DateTime)> SetLastLoginTime;

    // Drops every service (tests).
    static void Reset();

    // The text of an id through GetText; "#<id>" without string tables.
    static std::string Text(int id);
};
