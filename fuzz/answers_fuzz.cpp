// The client's answer records: an answer read by cloud-function name and applied to a player
// model set up from a fresh account. Input: the function's name on the first line (an unknown
// name picks a known one), then the answer's JSON. Rules: reading and applying never throw, and
// the card routine an answer starts comes to its end.
#include "FuzzSupport.h"
#include "backend/CombinedPlayerData.h"
#include "backend/PlayerModelServices.h"
#include "backend/ResponseBase.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "framework/EventManager.h"

namespace {

struct World {
    engine::Engine engine;
    std::vector<std::string> functions = ResponseBase::KnownFunctions();
    CombinedPlayerData freshAccount;
};
World* gWorld = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(99);
    EventManager::ResetForNewProcess();
    PlayerModelServices::Reset();
    LoadOutcome outcome = DataManager::StaticLoadProtoData(fuzz::SourcePath("assets/bundles/GameDatas"));
    if (!outcome.ok) fuzz::Fail("the sample tables did not load");
    gWorld = new World;
    auto account = engine::ReadFile(fuzz::SourcePath("tests/backend/fixtures/fresh_account.json"));
    if (!account || !CombinedPlayerData::FromJson(engine::Json::parse(*account), gWorld->freshAccount))
        fuzz::Fail("the fresh account did not read");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [name, text] = fuzz::SplitFirstLine(fuzz::Text(data, size));
    std::string_view function = fuzz::PickName(name, gWorld->functions);
    engine::Json answer = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (answer.is_discarded()) return 0;

    engine::GameObjectPtr object = engine::GameObject::Create("UserManager");
    UserManager* model = object->AddComponent<UserManager>();
    model->SetupUserData(gWorld->freshAccount);
    if (auto response = ResponseBase::Create(function, answer)) {
        engine::Coroutine cards = response->Apply();
        for (int frame = 0; frame < 3 && !cards.IsDone(); ++frame) gWorld->engine.Step();
        fuzz::Check(cards.IsDone(), "the card routine of an answer ends");
        fuzz::Check(!cards.Failed(), "the card routine of an answer does not fail");
    }
    engine::Destroy(object.get());
    gWorld->engine.Step();
    return 0;
}
