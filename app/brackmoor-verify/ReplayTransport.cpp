/*
 * Plays the backend's part during a replay, giving each call a reply that is delivered on a chosen
 * engine frame. Send keeps the first end call for the replay to pick up, answers a continue from
 * the log's entries through ContinueAnswer, and gives other calls an empty success on the next
 * frame. Begin has to run before each battle, since the end call, the remembered answers and the
 * used entries all last until then.
 */
#include "ReplayTransport.h"

#include <array>

#include "engine/Log.h"
#include "engine/Time.h"
#include "server/Protocol.h"

namespace {

std::string Envelope(const TransportCall& call, engine::Json data) {
    return engine::Json{{protocol::kOk, true}, {protocol::kCallId, call.CallId}, {protocol::kData, std::move(data)}}.dump();
}

std::string CloudReply(const TransportCall& call, engine::Json result) {
    return Envelope(call, {{"FunctionName", call.Name},
                           {"FunctionResult", std::move(result)},
                           {"Logs", engine::Json::array()},
                           {"Error", nullptr}});
}

}  // namespace

bool ReplayTransport::IsEndFunction(const std::string& name) {
    static constexpr std::array<const char*, 5> kEnds = {"EndBattle", "EndReverseBattle", "EndDailyDungeonBattle",
                                                         "EndInfiniteWaveBattle", "EndPVPBattle"};
    for (const char* end : kEnds)
        if (name == end) return true;
    return false;
}

void ReplayTransport::Begin(const BattleLog* played) {
    mPlayed = played;
    mEnd.reset();
    mAnswered.clear();
    mUsed.clear();
    mUnanswerable = false;
}

// Takes the first unused answer in the log's matching scene that has this call's name and is not
// from an earlier step. Outside a battle, or in a scene the log lacks, there is none.
std::optional<ReplayTransport::Answer> ReplayTransport::ContinueAnswer(const TransportCall& call) {
    if (!mPlayed || !BattleInputLog::Active()) return std::nullopt;
    const std::size_t scene = BattleInputLog::Current().scenes.size() - 1;
    if (scene >= mPlayed->scenes.size()) return std::nullopt;
    const uint32_t now = BattleInputLog::Step();
    // The frame on which this scene's step 0 fell, as one step takes one frame. At frame 1000 and
    // step 40 it is 960, so an answer logged at step 55 is due on frame 1015; one logged at step
    // 40 moves to 1001.
    const uint64_t sceneFrame = engine::Time::FrameCount() - now;
    const auto& inputs = mPlayed->scenes[scene].inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const BattleLogEntry& entry = inputs[i];
        if (entry.what != BattleLogEntry::kAnswer || entry.target != call.Name || entry.step < now ||
            mUsed.contains({scene, i}))
            continue;
        // Marked by scene and index, so a second continue takes the next entry and not this one
        // again.
        mUsed.insert({scene, i});
        // The answer is taken on the frame its step falls on: never this frame, as a reply that
        // travelled is never read on the frame it was sent.
        const uint64_t frame = std::max<uint64_t>(sceneFrame + entry.step, engine::Time::FrameCount() + 1);
        if (entry.value == 1) {
            // The client spends what the backend answers it holds; the replay's purse is never short.
            return Answer{CloudReply(call, {{"FreeCash", 1000000}, {"PayCash", 0}}), frame};
        }
        return Answer{CloudReply(call, {{"cloudScriptErrorCode", GameError::ERR_NOT_ENOUGH_GEM}, {"stack", 1}}), frame};
    }
    return std::nullopt;
}

std::shared_ptr<TransportReply> ReplayTransport::Send(const TransportCall& call) {
    auto reply = std::make_shared<TransportReply>();
    if (call.Kind == protocol::CallKind::Cloud && IsEndFunction(call.Name)) {
        // Only the first end call counts; a repeated one changes nothing.
        if (!mEnd) {
            engine::Json args = call.Body.is_object() ? call.Body : engine::Json::object();
            args.erase(protocol::kSessionTicket);
            args.erase("battleLog");
            mEnd = EndCall{call.Name, std::move(args)};
        }
        return reply;  // never answered: the replay ends here
    }
    if (call.Kind == protocol::CallKind::Cloud && call.Name == BattleInputLog::kContinueCall) {
        // A call sent again under the same id gets the answer it had, without using up another
        // entry.
        auto known = mAnswered.find(call.CallId);
        std::optional<Answer> answer;
        if (known != mAnswered.end()) answer = known->second;
        else if ((answer = ContinueAnswer(call))) mAnswered.emplace(call.CallId, *answer);
        if (answer) reply->Deliver(answer->text, answer->frame);
        else mUnanswerable = true;
        return reply;
    }
    engine::Log::Message("replay: " + call.Name + " answered empty");
    if (call.Kind == protocol::CallKind::Cloud) reply->Deliver(CloudReply(call, engine::Json::object()), engine::Time::FrameCount() + 1);
    else reply->Deliver(Envelope(call, engine::Json::object()), engine::Time::FrameCount() + 1);
    return reply;
}
