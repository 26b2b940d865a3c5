/*
 * Creates the framework holder if none exists, then at start passes the scene's name to the job
 * worker's hook.
 */
#include "framework/BaseController.h"

#include "framework/GameMaster.h"
#include "framework/JobWorker.h"

namespace sw {

void BaseController::onCreate() {
    if (!GameMaster::instance && gameMaster) gameMaster.instantiate();
}

void BaseController::onStart() {
    if (JobWorker* worker = JobWorker::instance.get())
        if (worker->onEnterScene) worker->onEnterScene(sceneName);
}

}  // namespace sw
