#include "framework/JobWorker.h"

namespace sw {

Ref<JobWorker> JobWorker::instance;

}  // namespace sw
