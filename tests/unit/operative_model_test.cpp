// tests/unit/operative_model_test.cpp
// The operative figure: its primitives in their fixed order, the walk pose, the body, garments and gun.
#include "render/operative_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "draw_checks.h"
#include "game_fixture.h"
#include "render/vector3_ops.h"

namespace {

// Each garment has a colour of its own, so a piece painted with the wrong argument fails its
// colour check. The skin is not an argument: its value here must match the one the drawing code
// uses.
constexpr Color kShirt = {1, 2, 3, 255};
constexpr Color kBottom = {4, 5, 6, 255};
constexpr Color kShoes = {7, 8, 9, 255};
constexpr Color kBackpack = {10, 11, 12, 255};
constexpr Color kSkin = {218, 174, 142, 255};
constexpr float kPi = std::numbers::pi_v<float>;

// The fourteen arguments, with defaults that tests change one or two at a time.
struct Figure {
    // The base is off the origin on all three axes, so a piece that ignores any part of it lands
    // in the wrong place.
    Vector3 base = {2.0f, 0.5f, -3.0f};
    float yaw = 0.0f;  // faces +z, the figure's left is +x
    bool firing = false;
    float walkPhase = 0.0f;
    int gunIndex = 0;
    int bodyType = 0;
    int sleeveStyle = 0;
    int bottomStyle = 0;
};

// The reset leaves only this figure's primitives in the list. The list is returned as a copy, so a
// test can hold several figures and compare them after later calls.
std::vector<DrawCall> Draw(const Figure& f) {
    ResetDouble();
    DrawOperative3D(f.base.x, f.base.y, f.base.z, f.yaw, f.firing, f.walkPhase, f.gunIndex, f.bodyType,
                    f.sleeveStyle, kShirt, f.bottomStyle, kBottom, kShoes, kBackpack);
    return Double().draws;
}

// Indexes of the pieces in the draw order.
enum LegPiece { kThigh, kShin, kShoe, kToeCap };
// Each leg takes four places in a row, so the shin of leg 1 is at 4 * 1 + 1 = 5 and the body
// starts at 8.
int Leg(int leg, LegPiece piece) {  // leg 0 is the one on the -S side
    return 4 * leg + piece;
}
// The order of the names is the draw order. Moving a piece in the drawing code means moving it
// here too, or the tests will read another piece's position and colour.
enum BodyPiece { kTorso, kBackpackPiece, kHead, kHair, kArm, kGun, kFlash };
// The skirt is drawn between the legs and the torso and pushes each later piece on by one. Without
// it the gun is at 8 + 5 = 13, with it at 14. A caller that draws a skirt must say so, or kTorso
// would give the skirt.
int Body(BodyPiece piece, bool skirt = false) {
    return 8 + (skirt ? 1 : 0) + piece;
}

// Any other kind of primitive becomes a question mark, which no expected string contains, so it
// fails the comparison instead of being skipped.
std::string Kinds(const std::vector<DrawCall>& draws) {
    std::string kinds;
    for (const DrawCall& c : draws)
        kinds += c.kind == DrawKind::Sphere ? 'S' : c.kind == DrawKind::CylinderEx ? 'C' : '?';
    return kinds;
}

using OperativeModel = GameTest;

TEST_F(OperativeModel, PrimitivesComeInTheFixedOrderWithSkirtAndFlashAddedWhereTheyBelong) {
    struct Case {
        int bottomStyle;
        bool firing;
        std::string kinds;  // C a frustum, S a sphere
    };
    // Each string is split by part of the body: the two legs, the skirt if there is one, torso and
    // backpack, head and hair, arm and gun, and the flash at the very end.
    const Case cases[] = {
        {0, false,
         "CCCS"
         "CCCS"
         "CC"
         "SS"
         "CC"},
        {2, false,
         "CCCS"
         "CCCS"
         "C"
         "CC"
         "SS"
         "CC"},
        {0, true,
         "CCCS"
         "CCCS"
         "CC"
         "SS"
         "CC"
         "S"},
        {2, true,
         "CCCS"
         "CCCS"
         "C"
         "CC"
         "SS"
         "CC"
         "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bottomStyle " << c.bottomStyle << " firing " << c.firing);
        const auto draws = Draw({.firing = c.firing, .bottomStyle = c.bottomStyle});
        EXPECT_EQ(Kinds(draws), c.kinds);
        // Both conditions count as 0 or 1 in the sum, so a firing figure in a skirt has 14 + 1 + 1
        // = 16 primitives.
        EXPECT_EQ(draws.size(), 14u + (c.bottomStyle == 2) + c.firing);
    }
}

TEST_F(OperativeModel, SkirtIsAConeOpeningDownwardsOverTheHips) {
    const auto draws = Draw({.bottomStyle = 2});  // walkPhase 0: bob 0.04
    // The skirt comes straight after the eight leg pieces. Its position is the upper end, so the
    // first radius belongs to the waist and the larger second one to the hem.
    const DrawCall& skirt = draws[8];
    ExpectNear(skirt.position, {2.0f, 0.5f + 0.86f + 0.04f, -3.0f});
    ExpectNear(skirt.end, {2.0f, 0.5f + 0.60f + 0.04f, -3.0f});
    EXPECT_FLOAT_EQ(skirt.radius, 0.23f);
    EXPECT_FLOAT_EQ(skirt.endRadius, 0.34f);
    EXPECT_EQ(skirt.sides, 14);
    EXPECT_EQ(Rgba(skirt.color), Rgba(kBottom));
}

TEST_F(OperativeModel, MuzzleFlashIsAGoldSphereAtTheMuzzle) {
    const auto draws = Draw({.firing = true});
    // The flash is the last thing drawn, and it must sit exactly on the far end of the gun,
    // whatever the length of that gun.
    const DrawCall& flash = draws.back();
    ExpectNear(flash.position, draws[Body(kGun)].end);
    EXPECT_FLOAT_EQ(flash.radius, 0.18f);
    EXPECT_EQ(Rgba(flash.color), Rgba({255, 203, 0, 255}));
}

TEST_F(OperativeModel, StandingPoseHasBothFeetFlatUnderTheHipsAndTheBobAtItsHighest) {
    const auto draws = Draw({.walkPhase = 0.0f});
    for (int leg = 0; leg < 2; leg++) {
        SCOPED_TRACE(leg);
        // The hips are 0.13 to each side of the base, which puts leg 0 at x 1.87 and leg 1 at
        // 2.13.
        const float x = 2.0f + (leg == 0 ? -0.13f : 0.13f);
        // The hip height of 0.88 is the 0.84 of the full stride plus the bob of 0.04. The foot
        // stays at 0.11, as the bob moves the body and not the planted feet.
        const Vector3 hip = {x, 0.5f + 0.88f, -3.0f};
        const Vector3 foot = {x, 0.5f + 0.11f, -3.0f};
        // The knee is halfway between hip and foot, pushed 0.05 forward so that the leg is
        // slightly bent even when standing.
        const Vector3 knee = {x, (hip.y + foot.y) / 2.0f, -3.0f + 0.05f};
        ExpectNear(draws[Leg(leg, kThigh)].position, hip);
        ExpectNear(draws[Leg(leg, kThigh)].end, knee);
        ExpectNear(draws[Leg(leg, kShin)].position, knee);
        ExpectNear(draws[Leg(leg, kShin)].end, foot);
        // The shoe reaches from 0.05 behind the ankle to 0.16 in front of it and drops a little
        // towards the toe, where the cap is placed.
        ExpectNear(draws[Leg(leg, kShoe)].position, {x, foot.y - 0.04f, -3.0f - 0.05f});
        ExpectNear(draws[Leg(leg, kShoe)].end, {x, foot.y - 0.05f, -3.0f + 0.16f});
        ExpectNear(draws[Leg(leg, kToeCap)].position, draws[Leg(leg, kShoe)].end);
    }
    ExpectNear(draws[Body(kHead)].position, {2.0f, 0.5f + 1.68f, -3.0f});
    ExpectNear(draws[Body(kHair)].position, {2.0f, 0.5f + 1.73f, -3.0f});
}

TEST_F(OperativeModel, FullStrideSendsOneFootForwardFlatAndLiftsTheOtherBehind) {
    // A quarter turn of the phase is the widest point of the stride: the feet are 0.273 in front
    // of and behind the hips.
    const auto draws = Draw({.walkPhase = kPi / 2.0f});  // bob 0
    const Vector3 frontHip = draws[Leg(0, kThigh)].position;
    const Vector3 rearHip = draws[Leg(1, kThigh)].position;
    ExpectNear(frontHip, {1.87f, 0.5f + 0.84f, -3.0f});
    ExpectNear(rearHip, {2.13f, 0.5f + 0.84f, -3.0f});
    ExpectNear(draws[Leg(0, kShin)].end, {1.87f, 0.5f + 0.11f, -3.0f + 0.273f});
    // Only the foot behind is lifted, to 0.11 + 0.0756 = 0.1856 above the base. The one in front
    // is at its standing height.
    ExpectNear(draws[Leg(1, kShin)].end, {2.13f, 0.5f + 0.11f + 0.0756f, -3.0f - 0.273f});
}

TEST_F(OperativeModel, PhaseRepeatsEveryTurnAndHalfATurnSwapsTheLegs) {
    // At this phase the two feet are in different places. At phase 0 they are side by side, and a
    // swap of the legs would not show.
    const float phase = 0.7f;
    const auto pose = Draw({.walkPhase = phase});
    const auto turned = Draw({.walkPhase = phase + 2.0f * kPi});
    const auto swapped = Draw({.walkPhase = phase + kPi});
    ASSERT_EQ(pose.size(), turned.size());
    // Adding a whole turn to the phase rounds it in single precision, so the poses are compared
    // with a wider tolerance.
    for (size_t i = 0; i < pose.size(); i++)
        ExpectNear(turned[i].position, pose[i].position, 1e-3f);
    for (int leg = 0; leg < 2; leg++) {
        const Vector3 foot = pose[Leg(leg, kShin)].end;
        // Half a turn later the other leg has taken over this foot's height and reach. The x
        // values are left out, since each leg keeps to its own side.
        const Vector3 other = swapped[Leg(1 - leg, kShin)].end;
        EXPECT_NEAR(other.y, foot.y, 1e-4f);
        EXPECT_NEAR(other.z, foot.z, 1e-4f);
    }
    // The bob repeats twice in a turn, once for each step, so half a turn leaves the head at the
    // same height.
    EXPECT_NEAR(swapped[Body(kHead)].position.y, pose[Body(kHead)].position.y, 1e-5f) << "same bob";
}

TEST_F(OperativeModel, PistolsFromRowSevenOnCarryTheShortGun) {
    struct Case {
        int gunIndex;
        float length;
    };
    // Rows 6 and 7 are the two sides of the limit. The index is not checked against the gun table:
    // -1 simply falls below 7 and gives the long gun.
    for (const Case c : {Case{0, 0.62f}, Case{6, 0.62f}, Case{7, 0.28f}, Case{11, 0.28f}, Case{-1, 0.62f}}) {
        SCOPED_TRACE(c.gunIndex);
        const auto draws = Draw({.gunIndex = c.gunIndex});
        const DrawCall& gun = draws[Body(kGun)];
        ExpectNear(gun.position, draws[Body(kArm)].end);
        // The gun starts in the hand, where the arm ends, and rises by 0.04 towards the muzzle.
        // The figure faces +z here, so the length lies along z alone.
        ExpectNear(gun.end, gun.position + Vector3{0.0f, 0.04f, c.length});
        EXPECT_FLOAT_EQ(gun.radius, 0.032f);
        EXPECT_FLOAT_EQ(gun.endRadius, 0.025f);
        EXPECT_EQ(Rgba(gun.color), Rgba({80, 80, 80, 255}));
    }
}

TEST_F(OperativeModel, OnlyBodyTypeOneDrawsTheSlimmerFemaleTorso) {
    struct Case {
        int bodyType;
        float torsoRadius;
    };
    // The narrow torso needs exactly 1. Both 2 and -1 fall back to the wide one.
    for (const Case c : {Case{0, 0.26f}, Case{1, 0.22f}, Case{2, 0.26f}, Case{-1, 0.26f}}) {
        SCOPED_TRACE(c.bodyType);
        const auto draws = Draw({.bodyType = c.bodyType});
        const DrawCall& torso = draws[Body(kTorso)];
        // The torso narrows towards the hips: its lower end has 92 percent of the radius, which is
        // 0.2392 for the wide body and 0.2024 for the slim one.
        EXPECT_FLOAT_EQ(torso.radius, 0.92f * c.torsoRadius);
        EXPECT_FLOAT_EQ(torso.endRadius, c.torsoRadius);
        ExpectNear(torso.position, {2.0f, 0.5f + 0.85f + 0.04f, -3.0f});
        ExpectNear(torso.end, {2.0f, 0.5f + 1.42f + 0.04f, -3.0f});
        EXPECT_EQ(Rgba(torso.color), Rgba(kShirt));
        // The backpack hangs behind the torso and the arm starts at its side, both by the torso radius.
        EXPECT_NEAR(draws[Body(kBackpackPiece)].position.z, -3.0f - (c.torsoRadius + 0.07f), 1e-5f);
        EXPECT_NEAR(draws[Body(kArm)].position.x, 2.0f + c.torsoRadius + 0.05f, 1e-5f);
    }
}

TEST_F(OperativeModel, BottomStyleDressesTheLegs) {
    struct Case {
        int bottomStyle;
        float thighRadius;
        Color thighColor;
        float shinRadius;
        Color shinColor;
    };
    const Case cases[] = {
        {0, 0.095f, kBottom, 0.08f, kBottom},  // pants, slightly thicker
        {1, 0.092f, kBottom, 0.072f, kSkin},   // shorts
        {2, 0.092f, kSkin, 0.072f, kSkin},     // bare legs under the skirt
        {3, 0.092f, kBottom, 0.072f, kSkin},   // drawn as shorts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottomStyle);
        const auto draws = Draw({.bottomStyle = c.bottomStyle});
        // Both legs are dressed alike, and neither the shoes nor the white toe caps depend on the
        // bottom style.
        for (int leg = 0; leg < 2; leg++) {
            EXPECT_FLOAT_EQ(draws[Leg(leg, kThigh)].radius, c.thighRadius);
            EXPECT_EQ(Rgba(draws[Leg(leg, kThigh)].color), Rgba(c.thighColor));
            EXPECT_FLOAT_EQ(draws[Leg(leg, kShin)].radius, c.shinRadius);
            EXPECT_EQ(Rgba(draws[Leg(leg, kShin)].color), Rgba(c.shinColor));
            EXPECT_EQ(Rgba(draws[Leg(leg, kShoe)].color), Rgba(kShoes));
            EXPECT_EQ(Rgba(draws[Leg(leg, kToeCap)].color), Rgba({255, 255, 255, 255}));
        }
    }
}

TEST_F(OperativeModel, SleeveStyleOneCoversTheArmInTheShirtOtherwiseItIsBare) {
    // The list is a temporary that lives until the end of the whole expression, so a piece can be
    // read from it in place.
    EXPECT_EQ(Rgba(Draw({.sleeveStyle = 1})[Body(kArm)].color), Rgba(kShirt));
    EXPECT_EQ(Rgba(Draw({.sleeveStyle = 0})[Body(kArm)].color), Rgba(kSkin));
    EXPECT_EQ(Rgba(Draw({.sleeveStyle = 2})[Body(kArm)].color), Rgba(kSkin));
}

TEST_F(OperativeModel, HeadingTurnsArmGunAndBackpackWithTheFigure) {
    struct Case {
        float yaw;
        Vector3 forward;
        Vector3 left;
    };
    // At a quarter turn the figure faces +x and its left side points to -z. The base is at the
    // origin, so the expected points are plain offsets.
    for (const Case c : {Case{0.0f, {0, 0, 1}, {1, 0, 0}}, Case{kPi / 2.0f, {1, 0, 0}, {0, 0, -1}}}) {
        SCOPED_TRACE(c.yaw);
        const auto draws = Draw({.base = {0.0f, 0.0f, 0.0f}, .yaw = c.yaw});
        // The shoulder is 0.31 to the side: the torso radius of 0.26 plus a gap of 0.05. Its
        // height includes the standing bob of 0.04.
        const Vector3 shoulder = c.left * 0.31f + Vector3{0.0f, 1.36f + 0.04f, 0.0f};
        ExpectNear(draws[Body(kArm)].position, shoulder);
        // The arm reaches 0.35 forward and 0.15 down from the shoulder. Only the forward part
        // turns with the heading.
        ExpectNear(draws[Body(kArm)].end, shoulder + c.forward * 0.35f + Vector3{0.0f, -0.15f, 0.0f});
        ExpectNear(draws[Body(kGun)].end,
                   draws[Body(kGun)].position + c.forward * 0.62f + Vector3{0, 0.04f, 0});
        // The backpack hangs on the other side of the torso from the gun, 0.26 + 0.07 = 0.33
        // behind the centre.
        ExpectNear(draws[Body(kBackpackPiece)].position,
                   c.forward * -0.33f + Vector3{0.0f, 0.96f + 0.04f, 0.0f});
    }
}

TEST_F(OperativeModel, AJumpingFigureIsTheSameFigureRaised) {
    // The phase is in mid-stride, so bent knees and a lifted foot are part of the comparison too.
    const auto ground = Draw({.base = {1.0f, 0.0f, 1.0f}, .walkPhase = 1.1f});
    const auto air = Draw({.base = {1.0f, 1.5f, 1.0f}, .walkPhase = 1.1f});
    ASSERT_EQ(ground.size(), air.size());
    for (size_t i = 0; i < ground.size(); i++) {
        ExpectNear(air[i].position, ground[i].position + Vector3{0.0f, 1.5f, 0.0f});
        // A sphere has no second end, so only the frustums have one to compare.
        if (ground[i].kind == DrawKind::CylinderEx)
            ExpectNear(air[i].end, ground[i].end + Vector3{0.0f, 1.5f, 0.0f});
    }
}

}  // namespace
