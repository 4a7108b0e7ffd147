#include "game/effects/MMPoolParticleManager.h"

#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

MMPoolParticleManager* MMPoolParticleManager::SharedInstance = nullptr;

void MMPoolParticleManager::Awake() { SharedInstance = this; }

void MMPoolParticleManager::OnDestroy() {
  if (SharedInstance == this) SharedInstance = nullptr;
}

void MMPoolParticleManager::InsTanceIceParticle(engine::Vec3, float, MARMarbleColor) {}

void MMPoolParticleManager::InsTanceFireParticle(engine::Vec3, float, MARMarbleColor) {}

void MMPoolParticleManager::InsTanceExplosiveParticle(engine::Vec3, MARMarbleColor, float) {}

void MMPoolParticleManager::InsTanceBoomParticle(engine::Vec3, float) {
  if (MMSound* sound = MMSound::getInstance()) sound->PlayEffect(MUSIC::BOOM);
}

void MMPoolParticleManager::InsTanceSmokeParticle(engine::Vec3, float) {}

void MMPoolParticleManager::InsTanceSmokeParticle2(engine::Vec3, float) {}

}  // namespace ZOLT::MARBLE
