/*
 * Looks up a reverse row's stage on each call, caching no pointer.
 */
#include "data/StageRows.h"

#include "data/DataManager.h"

const ::StageProto* ReverseProto::StageProto() const {
    const ::StageProto* stage = DataManager::AllStages().Find(StageID);
    return stage && stage->Level == Level ? stage : nullptr;
}
