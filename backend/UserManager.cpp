/*
 * Publishes the player model while it lives and keeps its two refillable currencies up to date.
 * Awake sets Instance and the card level lookup, and OnDestroy withdraws both.
 * StartRechargeRoutines starts one coroutine per currency on a shared loop, which counts down,
 * requests the wallet when time is up, passes a good answer to UpdateCurrency and starts over from
 * the record then held.
 */
#include "backend/UserManager.h"

#include "backend/PlayerModelServices.h"
#include "engine/Log.h"
#include "engine/Time.h"

void UserManager::Awake() {
    Instance = engine::Ref<UserManager>(this);
    // Skill cards take their range tier from the player's own card of that skill.
    SkillProto::SetOwnedCardLevelLookup([](int cardId) -> std::optional<int> {
        // Resolved at each lookup instead of capturing this, so a destroyed model gives no level
        // rather than a dangling pointer.
        UserManager* model = Instance.Get();
        if (!model) return std::nullopt;
        auto it = model->HasCard.find(cardId);
        if (it == model->HasCard.end()) return std::nullopt;
        return it->second.Level;
    });
}

void UserManager::OnDestroy() {
    // A component that a newer one has replaced must leave the newer Instance and its lookup
    // alone.
    if (Instance.Get() == this || !Instance) {
        Instance.Reset();
        SkillProto::SetOwnedCardLevelLookup(nullptr);
    }
}

void UserManager::StartRechargeRoutines() {
    // A second set-up replaces the routines of the first instead of running beside them.
    StopCoroutine(mHeartRoutine);
    StopCoroutine(mPVPTicketRoutine);
    engine::Ref<UserManager> self(this);
    mHeartRoutine = StartCoroutine(CoRechargeHeart(self));
    mPVPTicketRoutine = StartCoroutine(CoRechargePVPTicket(self));
}

namespace {

// Which wallet member, recharge record and countdown one recharge routine works on.
struct RechargeSlot {
    // Member pointers let one loop serve both currencies.
    int CurrencyData::*amount;
    std::optional<RechargeTimeRecord> UserManager::RechargeData::*record;
};

}  // namespace

struct UserManagerRecharge {
    static float& Countdown(UserManager& m, bool tickets) { return tickets ? m.mRemainPVPTicketSec : m.mRemainHeartSec; }

    static engine::Routine Run(engine::Ref<UserManager> self, bool tickets) {
        const RechargeSlot slot = tickets ? RechargeSlot{&CurrencyData::PVPTicket, &UserManager::RechargeData::PVPTicket}
                                          : RechargeSlot{&CurrencyData::Heart, &UserManager::RechargeData::Heart};
        bool requested = false;
        auto reset = [&](UserManager& m) {
            const auto& record = m.Recharge.*slot.record;
            bool below = record && m.Currency.*slot.amount < record->RechargeMax;
            // A full wallet leaves 0 here, so spending below the maximum soon drives the countdown
            // negative and brings a refresh with the real waiting time.
            Countdown(m, tickets) = below ? static_cast<float>(record->SecondsToRecharge) : 0.0f;
            requested = false;
        };
        if (!self) co_return;
        reset(*self);
        while (true) {
            co_await engine::NextFrame();
            UserManager* m = self.Get();
            if (!m) co_return;
            const auto& record = m->Recharge.*slot.record;
            // No record: nothing is known to refill until an answer brings one.
            if (!record || m->Currency.*slot.amount >= record->RechargeMax) continue;
            float& countdown = Countdown(*m, tickets);
            if (countdown >= 0) {
                // Unscaled time keeps the countdown independent of the game's speed.
                countdown -= engine::Time::UnscaledDeltaTime();
                requested = false;
                continue;
            }
            if (requested) continue;
            requested = true;
            std::shared_ptr<PendingCall<CombinedPlayerData>> call;
            if (PlayerModelServices::RequestCurrencyRefresh) call = PlayerModelServices::RequestCurrencyRefresh(m->ID);
            else engine::Log::Warning("The wallet cannot be refreshed: no network is set up");
            if (call) co_await call;
            // The model may have gone during the wait, so the pointer is fetched again.
            m = self.Get();
            if (!m) co_return;
            // After a failure the old record stays, and its seconds run again before the next
            // request.
            if (call && call->IsSucceeded) m->UpdateCurrency(call->Result);
            reset(*m);
        }
    }
};

engine::Routine UserManager::CoRechargeHeart(engine::Ref<UserManager> self) {
    return UserManagerRecharge::Run(std::move(self), false);
}

engine::Routine UserManager::CoRechargePVPTicket(engine::Ref<UserManager> self) {
    return UserManagerRecharge::Run(std::move(self), true);
}
