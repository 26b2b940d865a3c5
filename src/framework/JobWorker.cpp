#include "framework/JobWorker.h"

namespace sw {

Ref<JobWorker> JobWorker::instance;

SW_REGISTER_COMPONENT(JobWorker);

}  // namespace sw
