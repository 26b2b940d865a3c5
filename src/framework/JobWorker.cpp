#include "framework/JobWorker.h"

sw::Ref<JobWorker> JobWorker::instance;

SW_REGISTER_COMPONENT(JobWorker);
