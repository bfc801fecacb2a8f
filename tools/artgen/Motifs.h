// The game's recurring motifs (coins, stars, buttons, icons, flags, animals, scenery) and its
// palette, built on the canvas primitives; every picture family draws with these.
#pragma once

#include "tools/artgen/Canvas.h"

#include <string>
#include <vector>

namespace artgen {

namespace palette {
const unsigned kPurple = 0x7b5cff;
const unsigned kViolet = 0x9d6bff;
const unsigned kPink = 0xff5fa2;
const unsigned kYellow = 0xffc928;
const unsigned kGold = 0xf5a623;
const unsigned kGreen = 0x33c97a;
const unsigned kBlue = 0x3d8bff;
const unsigned kRed = 0xff4d5e;
const unsigned kOrange = 0xff8a3d;
const unsigned kTeal = 0x22c3c9;
const unsigned kInk = 0x2b2350;
const unsigned kCream = 0xfff7e6;
} // namespace palette

// Countries 1-4: United States, Brazil, Thailand, Japan.
Rgba countryColor(int country);
// Tile colours 1-4: midnight, rose, ocean, mint.
Rgba tileColor(int id);
// The glow of a held long tile and the start tile's tint, per tile colour.
Rgba tileAccent(int id);
const char* countryName(int country);
const char* cityName(int country);

enum class Icon { None, Play, Video, Close, Back, Home, Replay, Share, Gear, Lock, Check, Next, Left, Right, Heart, Note, Map, List, Tile, Calendar, Paw, Gift, Sound, Vibrate, Language, Star, Shield, Rate, Pause, Metronome };

void coin(cairo_t* cr, double cx, double cy, double r);
void coinPile(cairo_t* cr, double cx, double cy, double size, int coins);
void starIcon(cairo_t* cr, double cx, double cy, double r, bool filled, const Rgba& emptyTint = {0.2, 0.15, 0.35, 0.35});
void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& color = {1, 1, 1, 1});
void icon(cairo_t* cr, Icon which, double cx, double cy, double size, const Rgba& color = {1, 1, 1, 1});

// A pill-shaped glossy button with an optional icon on its left and a caption.
void button(cairo_t* cr, double w, double h, const Rgba& color, const std::string& caption = "", Icon ic = Icon::None,
            double textSize = 0);
// A round glossy button with an icon in the middle.
void roundButton(cairo_t* cr, double w, double h, const Rgba& color, Icon ic);
// White caption with a dark rim: titles and button texts drawn as pictures.
void caption(cairo_t* cr, const std::string& text, double w, double h, double size, const Rgba& rim, const Rgba& fill = {1, 1, 1, 1});

void flag(cairo_t* cr, int country, double x, double y, double w, double h);
void flagBadge(cairo_t* cr, int country, double cx, double cy, double r);

void animalFace(cairo_t* cr, int id, double cx, double cy, double size);
void animalFull(cairo_t* cr, int id, double w, double h);
// A face that fills a picture of its own without cutting off ears or mane.
void headPicture(cairo_t* cr, int id, double w, double h, bool shadow);
void paw(cairo_t* cr, double cx, double cy, double size, const Rgba& color);
Rgba animalColor(int id);

void chest(cairo_t* cr, double w, double h, int level, bool open);
void medal(cairo_t* cr, double cx, double cy, double r);
void giftBox(cairo_t* cr, double cx, double cy, double size, const Rgba& color);
void musicNote(cairo_t* cr, double cx, double cy, double size, const Rgba& color, bool twin = false);
void lightRays(cairo_t* cr, double w, double h, const Rgba& color, int rays);
void ring(cairo_t* cr, double cx, double cy, double r, double thickness, const Rgba& a, const Rgba& b);
// A framed card: shadow, white rim and a soft gradient body.
void card(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& top, const Rgba& bottom, double rim = 6);

// Every coin price that has a price picture; catalogue prices must be one of them.
const std::vector<int>& coinPrices();

// Shared picture bodies used by more than one screen family.
void coinValue(cairo_t* cr, double w, double h, const std::string& text);
void difficultyMarks(cairo_t* cr, double w, double h, int level);
void speechBubble(cairo_t* cr, double w, double h, const Rgba& color);
void claimLink(cairo_t* cr, double w, double h);
void tripleCoinButton(cairo_t* cr, double w, double h);
void openChest(cairo_t* cr, double w, double h, int level);

// Landscape of a country; variant 0 day, 1 sunset, 2 dusk.
void scenery(cairo_t* cr, int country, double w, double h, int variant);

} // namespace artgen
