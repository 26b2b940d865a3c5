/*
 * Holds the one current video behind a mutex, so a lookup on one thread may overlap a replacement
 * on another.
 */
#include "platform/ads/RewardedVideo.h"

namespace sw::ads {
namespace {
std::mutex g_lock;
std::shared_ptr<RewardedVideo> g_service;
}  // namespace

std::shared_ptr<RewardedVideo> service() {
    std::lock_guard g(g_lock);
    return g_service;
}

void setService(std::shared_ptr<RewardedVideo> video) {
    std::lock_guard g(g_lock);
    g_service = std::move(video);
}

}  // namespace sw::ads
