#include "gameplay/raycast_reflection.h"

using namespace engine;

void RaycastReflection::Awake() {
    goTransform = transform();
    lineRenderer.Reset(GetComponent<LineRenderer>());
}

void RaycastReflection::Update() {
    if (!lineRenderer) return;
    if (!player || !player->isAimRay) {
        lineRenderer->SetEnabled(false);
        return;
    }
    lineRenderer->SetEnabled(true);
    nReflections = std::max(nReflections, 1);
    ray = Ray(goTransform->position(), goTransform->forward());
    nPoints = nReflections;
    lineRenderer->SetPositionCount(nPoints);
    lineRenderer->SetPosition(0, goTransform->position());
    int drawn = 1;  // points actually placed: the muzzle and one per hit
    for (int i = 0; i <= nReflections; ++i) {
        if (!Physics::Raycast(ray, hit, distance, layerMask)) continue;
        ++drawn;
        if (i == 0) {
            inDirection = Reflect(ray.direction, hit.normal);
            ray = Ray(hit.point, inDirection);
            if (nReflections == 1) lineRenderer->SetPositionCount(++nPoints);
            lineRenderer->SetPosition(1, hit.point);
        } else {
            inDirection = Reflect(inDirection, hit.normal);
            ray = Ray(hit.point, inDirection);
            lineRenderer->SetPositionCount(++nPoints);
            lineRenderer->SetPosition(i + 1, hit.point);
        }
    }
    // Past two reflections the count grows faster than the points placed; trailing points would
    // otherwise be drawn from stale positions.
    if (drawn > 1 && lineRenderer->positionCount() > drawn) lineRenderer->SetPositionCount(drawn);
}
