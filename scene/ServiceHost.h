// Owns the services the scene reaches through Scene::service: stored preferences, the
// leaderboard database, random numbers and the system. It lives on a root object, so the
// database (and its worker threads) goes with the scene, before the scene's queue does.
#pragma once

#include <memory>

#include "platform/db/Database.h"
#include "platform/engine/Component.h"
#include "platform/storage/Prefs.h"
#include "platform/system/Random.h"
#include "platform/system/SystemServices.h"

namespace ilavi {

class ServiceHost : public Component {
public:
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<Database> database;
    std::unique_ptr<Random> random;
    std::unique_ptr<SystemServices> ownSystem;  // when the program gave none
};

}  // namespace ilavi
