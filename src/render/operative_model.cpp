// src/render/operative_model.cpp
// A figure of frustums and spheres, rebuilt primitive by primitive at every call.
#include "render/operative_model.h"

#include <algorithm>
#include <cmath>

#include "render/vector3_ops.h"

namespace {

constexpr Color kSkinColor = {218, 174, 142, 255};
constexpr Color kHairColor = {35, 28, 24, 255};
constexpr Color kToeCapColor = {255, 255, 255, 255};
constexpr Color kGunColor = {80, 80, 80, 255};
constexpr Color kMuzzleFlashColor = {255, 203, 0, 255};

// Selectors of the integer arguments
constexpr int kFemaleBodyType = 1;
constexpr int kShirtSleeveStyle = 1;
constexpr int kPantsBottomStyle = 0;
constexpr int kSkirtBottomStyle = 2;
constexpr int kLastLongGunIndex = 6;  // rows above it are the pistols

// Walk cycle; heights are above the base point, in world units
constexpr float kLegSwingPerSine = 0.42f;  // swing per unit of sin(walkPhase)
constexpr float kBobHeight = 0.04f;        // everything above the feet rises by this at |cos(walkPhase)| = 1
constexpr float kHipHalfSpacing = 0.13f;   // from the body axis to each leg, sideways
constexpr float kHipHeight = 0.84f;
constexpr float kFootHeight = 0.11f;
constexpr float kFootReachPerSwing = 0.65f;  // forward per unit of swing
constexpr float kRearFootLiftPerSwing = 0.18f;
constexpr float kKneeForward = 0.05f;

// Legs
constexpr int kLegSides = 8;
constexpr float kShoeHeelBack = 0.05f;
constexpr float kShoeHeelDrop = 0.04f;
constexpr float kShoeToeForward = 0.16f;
constexpr float kShoeToeDrop = 0.05f;
constexpr float kShoeHeelRadius = 0.072f;
constexpr float kShoeToeRadius = 0.062f;
constexpr float kToeCapRadius = 0.058f;

// Body
constexpr float kMaleTorsoRadius = 0.26f;
constexpr float kFemaleTorsoRadius = 0.22f;
constexpr float kTorsoHipRadiusShare = 0.92f;  // of the chest radius
constexpr float kTorsoBottom = 0.85f;
constexpr float kTorsoTop = 1.42f;
constexpr int kTorsoSides = 10;
constexpr float kSkirtWaist = 0.86f;
constexpr float kSkirtHem = 0.60f;
constexpr float kSkirtWaistRadius = 0.23f;
constexpr float kSkirtHemRadius = 0.34f;
constexpr int kSkirtSides = 14;
constexpr float kBackpackGap = 0.07f;  // between the torso's surface and the backpack's axis
constexpr float kBackpackBottom = 0.96f;
constexpr float kBackpackTop = 1.38f;
constexpr float kBackpackBottomRadius = 0.14f;
constexpr float kBackpackTopRadius = 0.13f;
constexpr int kBackpackSides = 8;
constexpr float kHeadHeight = 1.64f;
constexpr float kHeadRadius = 0.17f;
constexpr float kHairHeight = 1.69f;
constexpr float kHairRadius = 0.175f;

// Arm and gun
constexpr float kShoulderGap = 0.05f;  // sideways, beyond the torso radius
constexpr float kShoulderHeight = 1.36f;
constexpr float kArmReach = 0.35f;
constexpr float kArmDrop = 0.15f;
constexpr float kShoulderRadius = 0.055f;
constexpr float kHandRadius = 0.048f;
constexpr int kArmSides = 6;
constexpr float kLongGunLength = 0.62f;
constexpr float kShortGunLength = 0.28f;
constexpr float kGunRise = 0.04f;  // over its whole length
constexpr float kGunGripRadius = 0.032f;
constexpr float kGunMuzzleRadius = 0.025f;
constexpr int kGunSides = 8;
constexpr float kMuzzleFlashRadius = 0.18f;

// Where the figure stands and how it is turned, worked out once per figure.
struct FigureFrame {
    Vector3 base;     // midway between the feet at sole level
    Vector3 forward;  // F
    Vector3 side;     // S, the figure's own left
    float bob;        // rise of everything above the feet
};

// The garment on one leg: thigh and shin radii (start, end) and colours.
struct LegLook {
    float thighStartRadius, thighEndRadius;
    Color thighColor;
    float shinStartRadius, shinEndRadius;
    Color shinColor;
};

Vector3 Up(float height) {
    return {0.0f, height, 0.0f};
}

// A point on the body axis, raised with the bob.
Vector3 OnAxis(const FigureFrame& f, float height) {
    return f.base + Up(height + f.bob);
}

LegLook LegLookFor(int bottomStyle, Color bottomColor) {
    if (bottomStyle == kPantsBottomStyle) return {0.095f, 0.082f, bottomColor, 0.08f, 0.068f, bottomColor};
    if (bottomStyle == kSkirtBottomStyle) return {0.092f, 0.078f, kSkinColor, 0.072f, 0.06f, kSkinColor};
    return {0.092f, 0.078f, bottomColor, 0.072f, 0.06f, kSkinColor};  // shorts, and any other style
}

// sideSign -1 is the leg on the -S side, +1 the one on the +S side; swing > 0 reaches forward.
void DrawLeg(const FigureFrame& f, float sideSign, float swing, const LegLook& look, Color shoesColor) {
    const Vector3 sideways = f.side * (kHipHalfSpacing * sideSign);
    const Vector3 hip = f.base + sideways + Up(kHipHeight + f.bob);
    // The leg that swings back is lifted; the one that swings forward stays flat.
    const float lift = std::max(0.0f, -kRearFootLiftPerSwing * swing);
    const Vector3 foot =
        f.base + sideways + f.forward * (kFootReachPerSwing * swing) + Up(kFootHeight + lift);
    const Vector3 knee = (hip + foot) * 0.5f + f.forward * kKneeForward;
    const Vector3 heel = foot - f.forward * kShoeHeelBack - Up(kShoeHeelDrop);
    const Vector3 toe = foot + f.forward * kShoeToeForward - Up(kShoeToeDrop);

    DrawCylinderEx(hip, knee, look.thighStartRadius, look.thighEndRadius, kLegSides, look.thighColor);
    DrawCylinderEx(knee, foot, look.shinStartRadius, look.shinEndRadius, kLegSides, look.shinColor);
    DrawCylinderEx(heel, toe, kShoeHeelRadius, kShoeToeRadius, kLegSides, shoesColor);
    DrawSphere(toe, kToeCapRadius, kToeCapColor);
}

// The arm on the +S side, held forward and down, and the gun straight ahead of the hand; returns the muzzle.
Vector3 DrawArmAndGun(const FigureFrame& f, float torsoRadius, Color armColor, int gunIndex) {
    const Vector3 shoulder = OnAxis(f, kShoulderHeight) + f.side * (torsoRadius + kShoulderGap);
    const Vector3 hand = shoulder + f.forward * kArmReach - Up(kArmDrop);
    const float gunLength = gunIndex <= kLastLongGunIndex ? kLongGunLength : kShortGunLength;
    const Vector3 muzzle = hand + f.forward * gunLength + Up(kGunRise);
    DrawCylinderEx(shoulder, hand, kShoulderRadius, kHandRadius, kArmSides, armColor);
    DrawCylinderEx(hand, muzzle, kGunGripRadius, kGunMuzzleRadius, kGunSides, kGunColor);
    return muzzle;
}

}  // namespace

void DrawOperative3D(float x, float y, float z, float yaw, bool firing, float walkPhase, int gunIndex,
                     int bodyType, int sleeveStyle, Color shirtColor, int bottomStyle, Color bottomColor,
                     Color shoesColor, Color backpackColor) {
    // One sine and cosine per angle, reused by every primitive.
    const float sinYaw = std::sin(yaw);
    const float cosYaw = std::cos(yaw);
    const float sinPhase = std::sin(walkPhase);
    const float cosPhase = std::cos(walkPhase);
    const FigureFrame f = {
        {x, y, z}, {sinYaw, 0.0f, cosYaw}, {cosYaw, 0.0f, -sinYaw}, kBobHeight * std::fabs(cosPhase)};
    const float swing = kLegSwingPerSine * sinPhase;
    const float torsoRadius = bodyType == kFemaleBodyType ? kFemaleTorsoRadius : kMaleTorsoRadius;

    const LegLook legLook = LegLookFor(bottomStyle, bottomColor);
    DrawLeg(f, -1.0f, swing, legLook, shoesColor);
    DrawLeg(f, 1.0f, -swing, legLook, shoesColor);

    if (bottomStyle == kSkirtBottomStyle) {
        DrawCylinderEx(OnAxis(f, kSkirtWaist), OnAxis(f, kSkirtHem), kSkirtWaistRadius, kSkirtHemRadius,
                       kSkirtSides, bottomColor);
    }
    DrawCylinderEx(OnAxis(f, kTorsoBottom), OnAxis(f, kTorsoTop), kTorsoHipRadiusShare * torsoRadius,
                   torsoRadius, kTorsoSides, shirtColor);
    const Vector3 behind = f.forward * -(torsoRadius + kBackpackGap);
    DrawCylinderEx(OnAxis(f, kBackpackBottom) + behind, OnAxis(f, kBackpackTop) + behind,
                   kBackpackBottomRadius, kBackpackTopRadius, kBackpackSides, backpackColor);
    DrawSphere(OnAxis(f, kHeadHeight), kHeadRadius, kSkinColor);
    DrawSphere(OnAxis(f, kHairHeight), kHairRadius, kHairColor);

    const Color armColor = sleeveStyle == kShirtSleeveStyle ? shirtColor : kSkinColor;
    const Vector3 muzzle = DrawArmAndGun(f, torsoRadius, armColor, gunIndex);
    if (firing) DrawSphere(muzzle, kMuzzleFlashRadius, kMuzzleFlashColor);
}
