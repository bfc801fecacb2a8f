// Pictures of the daily challenge: the calendar, its song panel, the medal progress and boxes,
// and the challenge result.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// Registers the pictures of the calendar, the day's song panel, the medal boxes and the result
// under one catalogue group. Loops produce the numbered families (days, countries, difficulties,
// boxes), and the number in a file name is the loop value that also steers the drawing. Pictures
// that replace or cover each other, such as day backgrounds, bar and track, or stars and their
// empty places, share a frame size and nearly the same geometry, so they line up when stacked. Day
// numbers and result medals have their own functions; the others use the shared motifs directly.
const char* kC = "challenge";

// Size and position are the same in both states, so a number doesn't jump when its day becomes
// playable. White with a shadow suits the coloured day panels; the flat pale violet is for days
// still ahead.
void dayNumber(cairo_t* cr, double w, double h, int day, bool playable)
{
    TextStyle st;
    st.size = h * 0.72;
    if (playable) {
        st.fill = {1, 1, 1, 1};
        st.shadow = {0.1, 0.05, 0.3, 0.5};
        st.shadowDy = 2;
    } else {
        st.fill = hex(0xb3a9d6);
    }
    drawText(cr, std::to_string(day), w / 2, h / 2, w, st);
}

// Draws both outcomes with the same centre and radius, so the two pictures are interchangeable in
// one place. At 560 x 260 the centre is (280, 124.8) and the radius 88.4, and the other measures
// are multiples of that radius.
void resultMedal(cairo_t* cr, double w, double h, bool success)
{
    const double cx = w / 2, cy = h * 0.48, r = h * 0.34;
    if (success) lightRays(cr, w, h * 1.4, {1, 0.9, 0.4, 0.7}, 16);
    // laurel branches curving up both sides
    for (int s = -1; s <= 1; s += 2)
        for (int i = 0; i < 6; ++i) {
            // Six leaves from -60 to 50 degrees in steps of 22. Because sin(t) is subtracted from
            // y, negative angles lie below the centre, so each branch starts near the bottom and
            // climbs.
            const double t = (-60.0 + i * 22.0) * M_PI / 180.0;
            cairo_save(cr);
            cairo_translate(cr, cx + s * std::cos(t) * r * 1.2, cy - std::sin(t) * r * 1.2);
            // Turning by -s * t keeps a leaf along the curve at its position; the extra 0.35
            // radians, about 20 degrees, tilts it away from the curve, mirrored on the other side.
            cairo_rotate(cr, -s * t + s * 0.35);
            fillSolid(cr, [=](cairo_t* c) { ellipse(c, 0, 0, r * 0.11, r * 0.24); }, success ? hex(0x4cc96a) : hex(0x9a96b0));
            cairo_restore(cr);
        }
    if (success) {
        medal(cr, cx, cy + r * 0.1, r);
        starIcon(cr, cx - r * 1.4, cy - r * 0.9, r * 0.26, true);
        starIcon(cr, cx + r * 1.4, cy - r * 0.9, r * 0.26, true);
        starIcon(cr, cx, cy - r * 1.25, r * 0.3, true);
    } else {
        // The shadow and the face share this path, so they stay aligned if the disk is resized.
        auto disk = [=](cairo_t* c) { circle(c, cx, cy, r * 0.72); };
        softShadow(cr, disk, 0, 5, 8, {0, 0, 0, 0.35});
        fillVertical(cr, disk, cy - r, cy + r, hex(0xd9d6e8), hex(0x9a96b0));
        // A zigzag crack from top to bottom. Its ends lie about 0.71 r from the centre, just
        // inside the disk's 0.72 r, so the line reaches the edge without running past it.
        strokePath(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - r * 0.1, cy - r * 0.7);
            cairo_line_to(c, cx + r * 0.08, cy - r * 0.2);
            cairo_line_to(c, cx - r * 0.12, cy + r * 0.1);
            cairo_line_to(c, cx + r * 0.06, cy + r * 0.7);
        }, r * 0.06, hex(0x6b6788));
        // A tear beside the disk: it begins at the pointed top, runs down the right side to the
        // bottom and returns up the left. The control points mirror each other around cx + 1.1 r,
        // which makes both halves equal.
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx + r * 1.1, cy - r * 0.7);
            cairo_curve_to(c, cx + r * 1.3, cy - r * 0.3, cx + r * 1.3, cy - r * 0.1, cx + r * 1.1, cy - r * 0.1);
            cairo_curve_to(c, cx + r * 0.9, cy - r * 0.1, cx + r * 0.9, cy - r * 0.3, cx + r * 1.1, cy - r * 0.7);
            cairo_close_path(c);
        }, hex(0x7fc8ff));
    }
}

} // namespace

void addChallengePictures(Catalogue& cat)
{
    const Rgba green = hex(palette::kGreen), purple = hex(palette::kPurple), orange = hex(palette::kOrange), blue = hex(palette::kBlue);
    // Thirty-one covers the longest month. The numbers in the names have no leading zero, so day 3
    // is "challenge_img_num_w_3.png" when playable and "challenge_img_num_b_3.png" when ahead.
    for (int day = 1; day <= 31; ++day) {
        cat.addFrame(kC, "challenge_img_num_w_" + std::to_string(day) + ".png", 56, 44, "day number " + std::to_string(day) + ", playable",
                     [=](cairo_t* cr, double w, double h) { dayNumber(cr, w, h, day, true); });
        cat.addFrame(kC, "challenge_img_num_b_" + std::to_string(day) + ".png", 56, 44, "day number " + std::to_string(day) + ", still ahead",
                     [=](cairo_t* cr, double w, double h) { dayNumber(cr, w, h, day, false); });
    }
    cat.addFrame(kC, "challenge_img_date_bg_0.png", 84, 84, "background of a playable day",
                 [=](cairo_t* cr, double w, double h) { glossyPanel(cr, 5, 4, w - 10, h - 11, 20, purple); });
    cat.addFrame(kC, "challenge_img_date_bg_1.png", 84, 84, "background of the selected day",
                 [=](cairo_t* cr, double w, double h) {
                     // Painted before the panel, so that just the light outside its edge shows.
                     // The panel itself has the same rectangle as the ordinary playable day, and
                     // selecting a day doesn't shift it.
                     glow(cr, [=](cairo_t* c) { roundedRect(c, 6, 5, w - 12, h - 13, 20); }, 6, {1, 0.8, 0.3, 0.9});
                     glossyPanel(cr, 5, 4, w - 10, h - 11, 20, orange);
                 });
    cat.addFrame(kC, "challenge_img_icon_medal.png", 84, 84, "medal on a day won with three stars",
                 [](cairo_t* cr, double w, double h) { medal(cr, w / 2, h * 0.5, w * 0.36); });
    cat.addFrame(kC, "challenge_img_select.png", 100, 100, "ring around the selected medal day (\"Img_Select\")",
                 [](cairo_t* cr, double w, double h) {
                     // A wide half-transparent ring goes first as a halo, and the narrow bright
                     // ring on top of it. The frame is 100 pixels against 84 for a day cell, so
                     // the ring can stand around the cell.
                     ring(cr, w / 2, h / 2, w * 0.46, 9, {1, 0.85, 0.3, 0.5}, {1, 0.6, 0.2, 0.5});
                     ring(cr, w / 2, h / 2, w * 0.44, 4, hex(0xfff07a), hex(0xff9d2e));
                 });
    // The middle that stretches begins at 70 - 5 = 65, and the corners end at 8 + 36 = 44, so they
    // stay in the unstretched borders at whatever size the card is shown.
    cat.addFrame(kC, "challenge_img_calendar_bg.png", 140, 140, "calendar card: nine-slice (w/2-5, h/2-5, 10, 10)",
                 [](cairo_t* cr, double w, double h) { card(cr, 8, 6, w - 16, h - 16, 36, hex(0xffffff), hex(0xf1eaff), 0); });
    // The width parameter has no name because the columns are fixed: centres run from 45 for
    // Sunday to 45 + 6 * 90 = 585 for Saturday, filling 630 pixels. The calendar grid has to use
    // the same 90-pixel columns and start its weeks on Sunday.
    cat.addFrame(kC, "challenge_text_week.png", 630, 44, "week-day heads Sun to Sat, 90 pixels a column (\"Node_WeekImg\", English)",
                 [=](cairo_t* cr, double, double h) {
                     const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
                     for (int i = 0; i < 7; ++i) {
                         TextStyle st;
                         st.size = 30;
                         st.fill = (i == 0 || i == 6) ? hex(palette::kPink) : purple;
                         drawText(cr, days[i], 45 + i * 90, h / 2, 80, st);
                     }
                 });
    cat.addFrame(kC, "challenge_text_title.png", 480, 84, "title \"Daily Challenge\" (English, \"Img_Title\")",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Daily Challenge", w, h, 54, hex(0x3a2a88)); });
    cat.addFrame(kC, "challenge_btn_left.png", 76, 76, "previous month (\"ImgBtn_Left\")",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, purple, Icon::Left); });
    cat.addFrame(kC, "challenge_btn_right.png", 76, 76, "next month (\"ImgBtn_Right\")",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, purple, Icon::Right); });
    for (int country = 1; country <= 4; ++country) {
        // Declared inside the loop and captured by value, so each country's callbacks keep their
        // own tint.
        const Rgba tint = countryColor(country);
        cat.addFrame(kC, "challenge_img_cell_bg" + std::to_string(country) + ".png", 680, 150, std::string("song panel of a day, ") + countryName(country),
                     [=](cairo_t* cr, double w, double h) {
                         card(cr, 6, 5, w - 12, h - 16, 32, hex(0xffffff), lighter(tint, 0.85), 0);
                         // A 16-pixel stripe in the country's colour along the card's left edge.
                         // It repeats the card's x, y and height, so it has to move along with the
                         // card.
                         fillVertical(cr, [=](cairo_t* c) { roundedRect(c, 6, 5, 16, h - 16, 8); }, 0, h, lighter(tint, 0.2), tint);
                     });
        cat.addFrame(kC, "challenge_img_country_cd" + std::to_string(country) + ".png", 88, 88, std::string("flag badge of ") + countryName(country),
                     [=](cairo_t* cr, double w, double h) { flagBadge(cr, country, w / 2, h / 2, w * 0.42); });
        // Darkening keeps the empty star visible on a panel tinted with the same colour, and the
        // 0.35 alpha makes it weaker than an earned one.
        cat.addFrame(kC, "challenge_img_star_bg" + std::to_string(country) + ".png", 40, 40, std::string("star place not earned, ") + countryName(country),
                     [=](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, false, withAlpha(darker(tint, 0.1), 0.35)); });
    }
    for (int d = 1; d <= 3; ++d)
        cat.addFrame(kC, "challenge_img_difficulty" + std::to_string(d) + ".png", 120, 36, "difficulty mark " + std::to_string(d) + " of 3",
                     [=](cairo_t* cr, double w, double h) { difficultyMarks(cr, w, h, d); });
    cat.addFrame(kC, "challenge_img_star.png", 40, 40, "earned star of a day",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, true); });
    cat.addFrame(kC, "challenge_btn_play.png", 150, 84, "play the day's song (\"ImgBtn_Play\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green, "", Icon::Play); });
    cat.addFrame(kC, "challenge_img_progress_bg.png", 560, 34, "medal bar track (\"LoadingBar_Progress\" background)",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 0, 0, w, h, h / 2); }, {0.1, 0.05, 0.3, 0.3});
                 });
    cat.addFrame(kC, "challenge_img_progress_bar.png", 560, 34, "medal bar fill (\"LoadingBar_Progress\")",
                 [](cairo_t* cr, double w, double h) {
                     // Inset by 4 pixels within the track's frame size, so the track shows around
                     // the fill. The radius follows the reduced height, (34 - 8) / 2 = 13, which
                     // keeps the ends fully round.
                     fillVertical(cr, [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, (h - 8) / 2); }, 0, h, hex(0xffb3d6), hex(0xff5fa2));
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 10, 7, w - 20, 6, 3); }, {1, 1, 1, 0.5});
                 });
    cat.addFrame(kC, "challenge_img_progress_point.png", 64, 64, "glow under a medal box that is reached (\"Img_ProgressBg%d\")",
                 [](cairo_t* cr, double w, double h) {
                     // The gradient reaches zero alpha at the circle's own radius, so the glow
                     // fades out without a visible edge.
                     fillRadial(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w / 2); }, w / 2, h / 2, w / 2, {1, 0.95, 0.6, 1}, {1, 0.7, 0.2, 0});
                 });
    for (int box = 1; box <= 3; ++box) {
        // The name ends in the box number followed by the state: "challenge_img_box_20.png" is box
        // 2 closed and "challenge_img_box_21.png" is box 2 opened.
        for (int open = 0; open <= 1; ++open)
            cat.addFrame(kC, "challenge_img_box_" + std::to_string(box) + std::to_string(open) + ".png", 110, 100,
                         "medal box " + std::to_string(box) + (open ? ", opened" : ", closed"),
                         [=](cairo_t* cr, double w, double h) { chest(cr, w, h, box, open == 1); });
        // The boxes show 100, 200 and 300 coins. The amount is painted into the picture while the
        // file name carries just the box number, so a changed reward must be changed here too.
        const int coins = box * 100;
        cat.addFrame(kC, "challenge_img_box_value_" + std::to_string(box) + ".png", 240, 80, "coins in medal box " + std::to_string(box) + ": " + std::to_string(coins),
                     [=](cairo_t* cr, double w, double h) { coinValue(cr, w, h, "+" + std::to_string(coins)); });
    }
    cat.addFrame(kC, "challenge_img_box_tip.png", 240, 96, "hint bubble above a medal box (\"Img_BoxTip%d\")",
                 [](cairo_t* cr, double w, double h) { speechBubble(cr, w, h, {1, 1, 1, 1}); });
    // The level is fixed at 3, so this picture shows the same chest whichever of the three boxes
    // is opened.
    cat.addFrame(kC, "challenge_img_box_open.png", 340, 300, "open chest in the medal-box pop-up (\"Node_Box\")",
                 [](cairo_t* cr, double w, double h) { openChest(cr, w, h, 3); });
    // claimLink already has the signature of a drawing callback, so it is passed directly;
    // tripleCoinButton below works the same way.
    cat.addFrame(kC, "challenge_btn_claim.png", 220, 70, "\"Claim\" link of the medal-box pop-up (\"ImgBtn_Claim\", English)",
                 claimLink);
    cat.addFrame(kC, "challenge_btn_claim3.png", 340, 108, "claim-three-times video button (\"ImgBtn_Claim3\"); caption area right of the icon",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, green);
                     icon(cr, Icon::Video, 64, h * 0.44, 52);
                 });
    cat.addFrame(kC, "challenge_text_claim3.png", 220, 60, "caption \"Claim x3\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Claim x3", w, h, 40, darker(green, 0.45)); });
    cat.addFrame(kC, "challenge_img_coin.png", 64, 64, "coin that flies to the counter from a medal box and the challenge result",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.44); });
    cat.addFrame(kC, "challenge_img_medal_big.png", 180, 180, "the medal that flies onto its day (\"Img_Medal\")",
                 [](cairo_t* cr, double w, double h) {
                     lightRays(cr, w, h, {1, 0.9, 0.4, 0.5}, 12);
                     medal(cr, w / 2, h * 0.48, w * 0.32);
                 });
    // challenge result
    cat.addFrame(kC, "challenge_img_result_0.png", 560, 260, "result picture of a challenge run without three stars",
                 [](cairo_t* cr, double w, double h) { resultMedal(cr, w, h, false); });
    // The suffix mirrors the success flag: 0 for the cracked disk, 1 for the medal with stars and
    // rays.
    cat.addFrame(kC, "challenge_img_result_1.png", 560, 260, "result picture of a challenge run won with three stars",
                 [](cairo_t* cr, double w, double h) { resultMedal(cr, w, h, true); });
    cat.addFrame(kC, "challenge_img_star_big.png", 150, 150, "big earned star (\"Node_Star%d\")",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, true); });
    // Slightly smaller than the earned star, 0.42 against 0.44 of the width (63 and 66 pixels), so
    // an earned star laid on top hides its empty place completely.
    cat.addFrame(kC, "challenge_img_star_big_bg.png", 150, 150, "place of a star not earned",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.42, false, {0.1, 0.05, 0.3, 0.45}); });
    cat.addFrame(kC, "challenge_img_coin_bg.png", 280, 80, "coin panel (\"Img_CoinBg\")",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 4, 6, w - 8, h - 12, (h - 12) / 2); }, {0.1, 0.05, 0.3, 0.5});
                     // The path is inset by half the 3-pixel stroke, so the line's outer edge
                     // falls on the panel's edge: 5.5 - 1.5 = 4 and 7.5 - 1.5 = 6.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 5.5, 7.5, w - 11, h - 15, (h - 15) / 2); }, 3, hex(0xffd34d));
                 });
    cat.addFrame(kC, "challenge_btn_ad.png", 380, 120, "video button that pays the run's coins twice more (\"ImgBtn_AD\")",
                 tripleCoinButton);
    cat.addFrame(kC, "challenge_btn_home.png", 136, 136, "back to the calendar (\"ImgBtn_Home\")",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, blue, Icon::Calendar); });
    cat.addFrame(kC, "challenge_btn_replay.png", 136, 136, "replay (\"ImgBtn_Replay\")",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, orange, Icon::Replay); });
    cat.addFrame(kC, "challenge_btn_share.png", 136, 136, "share (\"ImgBtn_Share\")",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, green, Icon::Share); });
}

} // namespace artgen
