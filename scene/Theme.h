// The game's one look: colours, type sizes and touch sizes on the 1920×1080 reference canvas.
// Every screen takes its values from here.
#pragma once

#include <array>
#include <string_view>

#include "map/LoupeDrawing.h"
#include "platform/engine/Math.h"
#include "platform/ui/Canvas.h"

namespace ilavi::theme {

// The reference canvas's height, which the pixel sizes below are given at.
inline constexpr float referenceHeight = kReferenceHeight;

// Map
inline const Color provinceBase = Color::rgb(0xF2E6C9);
inline const Color provinceBorder = Color::rgb(0x5A4A3A);
inline constexpr float provinceBorderPx = 1.5f;  // at 1080 px of screen height
inline const Color seaDeep = Color::rgb(0x123456);
// The map box, what the whole-map view always shows: the country (about 20 units wide) with a
// little sea on both ends, and above and below it the bands the prompt, clocks and answer
// buttons need. A 16:9 screen shows exactly this; other shapes show more sea around it.
inline constexpr float mapBoxWidth = 23.0f;
inline constexpr float mapBoxHeight = mapBoxWidth * 9 / 16;
// A tap on sea this near exactly one province is that province's (window points: a finger's
// miss is as wide on any screen).
inline constexpr float seaTapReachPoints = 6;

// Panels and buttons
inline const Color panel = Color::rgb(0x101418, 0.8f);
inline const Color panelEdge = Color::rgb(0xFFFFFF, 0.12f);
inline constexpr float panelRadius = 24;
inline constexpr float buttonRadius = 20;
inline const Color primary = Color::rgb(0xE0892F);
inline const Color primaryText = Color::rgb(0x1A1A1A);
inline const Color secondary = Color::rgb(0x2B3A48);
inline const Color secondaryText = Color::rgb(0xF5F5F5);
inline const Color bodyText = Color::rgb(0xF5F5F5);
inline const Color infoOrange = Color::rgb(0xFF8C00);
// Texts over the map (the prompt, the counters, the clocks, the verdicts) sit on panel plates
// as large as the text and this much more on each side, so they read over land zoomed in.
inline constexpr Vec2 platePadding{24, 12};

// Type (pixels on the reference canvas)
inline constexpr float titleSize = 72;
inline constexpr float promptSize = 64;
inline constexpr float verdictSize = 56;
inline constexpr float buttonTextSize = 40;
inline constexpr float bodySize = 34;
inline constexpr float smallSize = 28;

// Touch
inline constexpr float touchMin = 96;
inline constexpr float touchGap = 24;
// On a phone (a screen whose shorter side is under 500 window points, CSS pixels in a page) a
// canvas unit is at least 44/96 of a point: a touch target 44 points tall, the gap between two
// 11, small print 12.8, the prompt 29. The canvas then holds fewer units than the reference
// (1841×851 at 844×390 CSS pixels, 1997×899 at 915×412), and the screens take their phone
// placements (onPhone in Widgets.h), laid out to stay whole down to 1840×850 units; a smaller
// phone keeps that canvas with a slightly smaller unit.
inline constexpr float phoneBelowPoints = 500;
inline constexpr float phoneUnitPoints = 44.0f / touchMin;
inline constexpr Vec2 phoneLeastCanvas{1840, 850};

// Motion, in seconds: a button's pop, a panel sliding in or out, the info panel opening and
// closing, the shake of a wrong answer, the penalty label rising and fading, a found
// province's pulse.
inline constexpr float buttonPopSeconds = 0.12f;
inline constexpr float panelSlideSeconds = 0.2f;
inline constexpr float panelOpenSeconds = 0.25f;
inline constexpr float panelCloseSeconds = 0.2f;
inline constexpr float shakeSeconds = 0.3f;
inline constexpr float penaltyRiseSeconds = 0.8f;
inline constexpr float pulseSeconds = 0.4f;

// The ring around a revealed answer or a found province that is small on screen: shorter than
// one touch target along its box's longer side (at the whole-map view Yalova, Kilis or Düzce,
// not Konya). Reference-canvas units; a dark halo sets it off light land and dark sea alike.
inline constexpr float ringSmallBelow = touchMin;
inline constexpr float ringRadius = 56;
inline constexpr float ringClearance = 12;
inline constexpr float ringWidth = 10;
inline constexpr float ringHaloWidth = 5;
inline const Color ringHalo = Color::rgb(0x101418, 0.8f);
inline constexpr float ringPulseSeconds = 0.8f;
inline constexpr float ringPulseSwell = 0.25f;
// A found province's ring pulses twice and goes: the next target is already asked.
inline constexpr float foundRingSeconds = 2 * ringPulseSeconds;

// The find mode's countdown bar: the time left over a dark track, the shadow of a penalty in a
// warm red behind it.
inline const Color timerTrack = Color::rgb(0x101418, 0.8f);
inline const Color timerFill = Color::rgb(0x4FC3A1);
inline const Color timerShadow = Color::rgb(0xE5533D);

// Regions: the Okabe–Ito colours, which colour-blind players can tell apart, placed so that
// neighbouring regions lie far apart.
inline const Color regionMarmara = Color::rgb(0xE69F00);
inline const Color regionEge = Color::rgb(0x56B4E9);
inline const Color regionAkdeniz = Color::rgb(0xF0E442);
inline const Color regionIcAnadolu = Color::rgb(0xCC79A7);
inline const Color regionKaradeniz = Color::rgb(0x009E73);
inline const Color regionDoguAnadolu = Color::rgb(0xD55E00);
inline const Color regionGuneydoguAnadolu = Color::rgb(0x0072B2);
// The map's fill takes them this much towards white: enough that the dark name labels read on
// the darkest (Güneydoğu's blue, 5.2:1 before the halo), and no more, so that the closest
// neighbours (Ege and İç Anadolu) stay about ΔE 42 apart in CIE Lab.
inline constexpr float regionFillLighten = 0.3f;

// The explorer's mistakes: a province's share of misses in five equal steps of ColorBrewer's
// YlOrRd, a sequential scale that colour-blind players too read in order (pale few, dark red
// many), and for a province never asked a plain light grey, apart from the selection's grey.
inline const std::array<Color, 5> mistakeScale = {Color::rgb(0xFFFFB2), Color::rgb(0xFECC5C), Color::rgb(0xFD8D3C),
                                                  Color::rgb(0xF03B20), Color::rgb(0xBD0026)};
inline const Color mistakeNeverAsked = Color::rgb(0xC8C8C8);

// Labels on the map: dark letters with a light halo, sized in world units.
inline const Color mapLabelText = Color::rgb(0x2A2118);
inline const Color mapLabelHalo = Color::rgb(0xFFF8EA, 0.9f);
inline constexpr float provinceLabelMax = 0.24f;   // letter height, world units
inline constexpr float provinceLabelMin = 0.07f;
inline constexpr float provinceLabelFloor = 0.03f;  // shrunk this far to make room, no further
inline constexpr float regionLabelSize = 0.36f;
// The regions' names give way to the provinces' once their letters pass this height (reference
// pixels): from about twice the whole-map view in.
inline constexpr float regionLabelLargestPx = 56;
// A label is drawn once its letters are at least this many reference pixels high (of 1080).
inline constexpr float mapLabelReadablePx = 12;
inline constexpr float mapLabelMinScreenPx = 9;  // and never smaller than this on a small window

// The map's loupe: held this long and this still (window points, as a finger trembles alike on
// any screen), it shows the map under the finger three times as large in a round glass above
// it, clear of the finger, with a crosshair in the province border's dark.
inline constexpr float loupeHoldSeconds = 0.3f;
inline constexpr float loupeStillPoints = 10;
inline const LoupeLook loupe{.diameter = 320,
                             .magnification = 3,
                             .fingerClearance = 110,
                             .screenMargin = 16,
                             .frameWidth = 8,
                             .edgeWidth = 2,
                             .crossArm = 22,
                             .crossGap = 6,
                             .crossWidth = 2,
                             .sideHysteresis = 32,
                             .frame = panel,
                             .edge = panelEdge,
                             .cross = provinceBorder,
                             .crossHalo = mapLabelHalo};

// Backgrounds: top and bottom of each sea gradient
inline const Color bgGreenTop = Color::rgb(0x2E6B4F), bgGreenBottom = Color::rgb(0x174232);
inline const Color bgBlueTop = Color::rgb(0x2C5F8A), bgBlueBottom = Color::rgb(0x123456);
inline const Color bgGreyTop = Color::rgb(0x5B6470), bgGreyBottom = Color::rgb(0x2E333A);

// Leaderboard lists: light rows with dark text, so the player's own row (the design's pure
// green) reads as well as the others.
inline const Color leaderboardRow = Color::rgb(0xEDE6D6);
inline const Color leaderboardRowText = Color::rgb(0x1A1A1A);
inline const Color leaderboardHeaderText = Color::rgb(0xAEB6BF);
inline constexpr float leaderboardRowHeight = 72;
inline constexpr float leaderboardRowGap = 8;
inline constexpr float leaderboardHeaderHeight = 64;
inline constexpr float leaderboardScoreWidth = 170;  // "81/81"
inline constexpr float leaderboardTimeWidth = 230;   // "123:45:67"
// A pop-up dims the menu beneath it and takes its presses; a whole screen over it hides it.
inline const Color scrim = Color::rgb(0x0B0F13, 0.88f);
inline const Color screenBackdrop = Color::rgb(0x0B0F13);

// The username editor
inline const Color counterText = Color::rgb(0xAEB6BF);  // the counter and underline, normal look
inline const Color inputError = Color::rgb(0xFF5A4F);   // both after an empty confirmation

// Menu and settings
inline const Color mutedText = Color::rgb(0xA9B4BF);
// The country's outline on the menu: an opaque light tint of each sea, with a dark coast line.
inline const Color outlineGreen = Color::rgb(0x8FB5A2);
inline const Color outlineBlue = Color::rgb(0x8EAECB);
inline const Color outlineGrey = Color::rgb(0xA9AFB8);
inline const Color outlineCoast = Color::rgb(0x000000, 0.35f);
inline constexpr float outlineCoastPx = 2;  // at 1080 px of screen height

// The elimination mode: a found province keeps a soft green that the dark name labels read on;
// its copy swells from a light flash of it. The "+5" of a wrong answer in a warm red.
inline const Color eliminatedProvince = Color::rgb(0x8CCB9B);
inline const Color foundFlash = Color::rgb(0xE4F6E8);
// A province outside the region a tour keeps to: the base colour faded into the sea, so the
// region stands out and the rest still shows where it lies.
inline const Color outOfTourProvince = Color::rgb(0xF2E6C9, 0.3f);
inline const Color timePenaltyText = Color::rgb(0xFF6B57);

// The statistics: a bar's empty track under its region's fill; the plot's line of best times in
// the accent colour over each game's own time in the muted text's.
inline const Color statsBarTrack = Color::rgb(0xFFFFFF, 0.12f);
inline const Color statsBestLine = primary;
inline const Color statsGameDot = mutedText;

// A region's colour by the name the map gives it ("Marmara"); the muted text's for none.
inline Color regionColor(std::string_view name) {
    const struct {
        std::string_view name;
        const Color& color;
    } regions[] = {{"Marmara", regionMarmara},       {"Ege", regionEge},
                   {"Akdeniz", regionAkdeniz},       {"İç Anadolu", regionIcAnadolu},
                   {"Karadeniz", regionKaradeniz},   {"Doğu Anadolu", regionDoguAnadolu},
                   {"Güneydoğu Anadolu", regionGuneydoguAnadolu}};
    for (const auto& r : regions)
        if (r.name == name) return r.color;
    return mutedText;
}
// A region colour as the map fills it: regionFillLighten of the way towards white.
inline Color lightened(Color c) { return lerp(c, colors::white, regionFillLighten); }
// Its fill, lightened as the map's.
inline Color regionFill(std::string_view name) { return lightened(regionColor(name)); }

}  // namespace ilavi::theme
