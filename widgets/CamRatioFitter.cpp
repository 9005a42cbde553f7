/*
 * Sets the camera's size or field of view in Awake from the screen's shape. TallerFactor yields
 * one vertical scale, which is applied directly to an orthographic size but to the tangent of the
 * half angle in perspective.
 */
#include "widgets/CamRatioFitter.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Screen.h"

void CamRatioFitter::Awake() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Error("CamRatioFitter on '" + gameObject().Name() + "' has no camera on its object");
        return;
    }
    if (camera->orthographic)
        camera->orthographicSize = CollectRatioOrthographic();
    else
        camera->fieldOfView = CollectRatioPerspective();
}

float CamRatioFitter::TallerFactor() const {
    float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    float rx = m_ScreenRatio.x, ry = m_ScreenRatio.y;
    if (!(w > 0 && h > 0 && rx > 0 && ry > 0)) return 0;
    if (w / rx > h / ry) return 0;  // relatively wider than the reference
    // The height the reference aspect would have at this width. For 1080 x 2400 against 9:16 it is
    // 1920, so the factor is 480 / 1920 + 1 = 1.25 and an orthographic size of 10 becomes 12.5.
    float refH = ry * w / rx;
    return h - refH > 0 ? (h - refH) / refH + 1 : 1;
}

float CamRatioFitter::CollectRatioOrthographic() const {
    float k = TallerFactor();
    return k > 0 ? k * m_DefaultOrthoSize : m_DefaultOrthoSize;
}

float CamRatioFitter::CollectRatioPerspective() const {
    float k = TallerFactor();
    if (!(k > 0)) return m_DefaultFov;
    float h = static_cast<float>(engine::Screen::height);
    // Visible height grows with the tangent, not the angle, so the half height is scaled at a
    // fixed viewing distance. A factor of 1.25 turns 20 degrees into about 24.9, not 25.
    return 2 * std::atan2(k * h * 0.5f, h * 0.5f / std::tan(m_DefaultFov * 0.017453292f * 0.5f)) * 57.29578f;
}
