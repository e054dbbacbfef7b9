// tests/unit/draw_checks.h
// Checks on recorded draw calls shared by the presentation tests: colours, points and text placement.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "raylib_double.h"

// A colour as one 0xRRGGBBAA number, so that EXPECT_EQ compares and prints it.
inline std::uint32_t Rgba(Color c) {
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectRect(Rectangle actual, Rectangle expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

// A text as it should be drawn: its words, top-left corner, font size and colour.
struct ExpectedText {
    std::string text;
    int x;
    int y;
    int fontSize;
    Color color;
};

inline void ExpectText(const DrawCall& call, const ExpectedText& expected) {
    SCOPED_TRACE(expected.text);
    ASSERT_EQ(call.kind, DrawKind::Text);
    EXPECT_EQ(call.text, expected.text);
    EXPECT_EQ(call.position.x, static_cast<float>(expected.x));
    EXPECT_EQ(call.position.y, static_cast<float>(expected.y));
    EXPECT_EQ(call.fontSize, expected.fontSize);
    EXPECT_EQ(Rgba(call.color), Rgba(expected.color));
}

// A filled rectangle with its label drawn over it: a lobby button, a studio row.
struct ExpectedButton {
    Rectangle area;
    Color fill;
    ExpectedText label;
};

// `fill` and `label` are the two calls that draw the button, in that order.
inline void ExpectButton(const DrawCall& fill, const DrawCall& label, const ExpectedButton& expected) {
    SCOPED_TRACE(expected.label.text);
    ASSERT_EQ(fill.kind, DrawKind::Rectangle);
    ExpectRect(fill.rect, expected.area);
    EXPECT_EQ(Rgba(fill.color), Rgba(expected.fill));
    ExpectText(label, expected.label);
}
