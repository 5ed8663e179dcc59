/*
 * Logs analytics events on enabling and on destruction, reading the active scene's name at the
 * moment of each call.
 */
#include "game/core/SceneAnalyticsLog.h"

#include "engine/core/Scene.h"
#include "game/core/AnalyticsReporter.h"

namespace sr {

SR_COMPONENT(SceneAnalyticsLog);

void SceneAnalyticsLog::OnEnable() { AnalyticsReporter::LogEvent("Enter_" + Scene::Get().activeSceneName()); }

void SceneAnalyticsLog::OnDestroy() { AnalyticsReporter::LogEvent("Exit_" + Scene::Get().activeSceneName()); }

}  // namespace sr
