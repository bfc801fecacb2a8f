// Layout files to nodes. Unknown node types become plain nodes and unknown properties are
// ignored, each with a warning, so a newer file still loads.
#include "engine/layout/LayoutReader.h"

#include "engine/actions/Easing.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

using Json = rapidjson::Value;

// Turns JSON layout files into node trees and timelines. Both createNode and createTimeline go
// through load, which parses and checks a file and keeps the document in a cache; later calls
// build anew from that document. Values are read through small typed accessors that fall back to a
// default when a member is missing or of another type. Reader walks the tree recursively: first
// the part that depends on the type, then the common properties, then the children.
struct Parsed {
    rapidjson::Document document;
    std::string file;
};

// Keyed by the file name exactly as given, so two spellings of one path are parsed and kept
// separately.
std::map<std::string, std::shared_ptr<Parsed>>& cache()
{
    static std::map<std::string, std::shared_ptr<Parsed>> parsed;
    return parsed;
}

// The properties each node type reads, besides the common ones; checked once per file so that a
// misspelt key is reported rather than silently ignored.
const std::unordered_map<std::string, std::unordered_set<std::string>>& knownProperties()
{
    // Keep this in step with the make functions of Reader: a property read there but absent here
    // still takes effect, yet draws a warning.
    static const std::unordered_map<std::string, std::unordered_set<std::string>> known = {
        {"Node", {}},
        {"Sprite", {"image", "flipX", "flipY", "blend"}},
        {"ImageView", {"image", "scale9", "capInsets", "flipX", "flipY", "adaptSize"}},
        {"Text", {"text", "font", "fontSize", "textColor", "hAlign", "vAlign", "overflow", "outline", "shadow"}},
        {"Panel", {"backgroundColor", "backgroundImage", "scale9", "capInsets", "clipping"}},
        {"ScrollView",
         {"backgroundColor", "backgroundImage", "scale9", "capInsets", "clipping", "innerSize", "direction", "bounce"}},
        {"TextAtlas", {"text", "charMap", "itemWidth", "itemHeight", "startChar"}},
        {"LoadingBar", {"image", "percent", "direction"}},
        {"Slider", {"barImage", "progressImage", "ballImage", "percent"}},
        {"ProgressTimer", {"image", "mode", "reverse", "percent", "midpoint", "barChangeRate"}},
        {"Particle", {"image", "emitter", "autoStart"}},
    };
    return known;
}

// Only warns and rejects nothing. It checks the names of properties, not their values: a value of
// the wrong type reaches the accessors, which use their default. Keys inside nested objects such
// as emitter, outline or shadow are not looked at.
void validate(const std::string& file, const rapidjson::Value& node)
{
    static const std::unordered_set<std::string> common = {
        "type",    "name",           "tag",          "position", "anchor", "size",     "scale", "rotation", "visible",
        "opacity", "cascadeOpacity", "cascadeColor", "color",    "zOrder", "children", "touch", "swallow"};
    if (!node.IsObject()) {
        logWarning("Layout %s: a child is not an object", file.c_str());
        return;
    }
    const auto typeMember = node.FindMember("type");
    // A missing type, or one that is not a string, counts as Node, the same default that build
    // uses.
    const std::string type =
        typeMember != node.MemberEnd() && typeMember->value.IsString() ? typeMember->value.GetString() : "Node";
    const auto& known = knownProperties();
    const auto own = known.find(type);
    const auto nameMember = node.FindMember("name");
    const std::string name = nameMember != node.MemberEnd() && nameMember->value.IsString() ? nameMember->value.GetString() : "";
    if (own == known.end())
        logWarning("Layout %s: '%s' has the unknown type '%s' (read as Node)", file.c_str(), name.c_str(), type.c_str());
    for (const auto& property : node.GetObject()) {
        const std::string key = property.name.GetString();
        // An unknown type has no list of its own, so everything outside the common set is reported
        // for it as well.
        if (!common.count(key) && (own == known.end() || !own->second.count(key)))
            logWarning("Layout %s: '%s' has the unknown property '%s'", file.c_str(), name.c_str(), key.c_str());
    }
    const auto children = node.FindMember("children");
    if (children != node.MemberEnd() && children->value.IsArray()) {
        for (const auto& child : children->value.GetArray()) validate(file, child);
    }
}

// Returns the cached document, or null after logging the reason. Failures are not cached, so a
// missing or broken file is read and reported again on each call.
std::shared_ptr<Parsed> load(const std::string& file)
{
    auto& parsed = cache();
    if (auto it = parsed.find(file); it != parsed.end()) return it->second;
    const std::string text = FileUtils::getInstance().getStringFromFile(file);
    if (text.empty()) {
        logError("Layout %s: missing or empty", file.c_str());
        return nullptr;
    }
    auto result = std::make_shared<Parsed>();
    result->file = file;
    // Parse copies the strings into the document, unlike ParseInsitu, so text may go away when
    // this function returns.
    result->document.Parse(text.c_str(), text.size());
    if (result->document.HasParseError()) {
        logError("Layout %s: bad JSON at offset %zu: %s", file.c_str(), result->document.GetErrorOffset(),
                 rapidjson::GetParseError_En(result->document.GetParseError()));
        return nullptr;
    }
    // The order of the tests matters: HasMember and the index operator assert on a value that is
    // not an object, and the index operator also needs the member to exist.
    if (!result->document.IsObject() || !result->document.HasMember("root") || !result->document["root"].IsObject()) {
        logError("Layout %s: no root node", file.c_str());
        return nullptr;
    }
    validate(file, result->document["root"]);
    // Stored only after the checks, so a cached document is known to have an object under "root",
    // which createNode indexes without testing.
    parsed[file] = result;
    return result;
}

// --- typed member access with defaults

const Json* member(const Json& object, const char* name)
{
    // FindMember asserts on anything but an object, so a string or an array is treated as having
    // no members; that lets callers pass on nested values unchecked. The pointer returned points
    // into the document and lives no longer than it.
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Only JSON numbers count: a quoted "12" gives the fallback.
float number(const Json& object, const char* name, float fallback)
{
    const Json* v = member(object, name);
    return v && v->IsNumber() ? v->GetFloat() : fallback;
}

// A whole number that fits an int; false for one beyond it (converting it would be undefined).
bool toInt(const Json& v, int& out)
{
    if (!v.IsNumber()) return false;
    const double d = v.GetDouble();
    // Written as a negated range test, so that a NaN, for which both comparisons are false, is
    // turned away too.
    if (!(d >= static_cast<double>(std::numeric_limits<int>::min()) && d <= static_cast<double>(std::numeric_limits<int>::max())))
        return false;
    // The cast drops any fraction: 2.9 becomes 2 and -2.9 becomes -2.
    out = static_cast<int>(d);
    return true;
}

// A number beyond the range of int gives the fallback, not the nearest limit.
int integer(const Json& object, const char* name, int fallback)
{
    const Json* v = member(object, name);
    int out = fallback;
    return v && toInt(*v, out) ? out : fallback;
}

// The numbers 0 and 1 are not taken as booleans and give the fallback.
bool boolean(const Json& object, const char* name, bool fallback)
{
    const Json* v = member(object, name);
    return v && v->IsBool() ? v->GetBool() : fallback;
}

std::string string(const Json& object, const char* name, const std::string& fallback = {})
{
    const Json* v = member(object, name);
    // Built with its length, so text that contains an escaped null character is kept whole.
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

// Reads [x, y], or one number for both, so 2 gives (2, 2). When it returns false, a and b are as
// they were, which lets callers set defaults beforehand and ignore the result.
bool pair(const Json& object, const char* name, float& a, float& b)
{
    const Json* v = member(object, name);
    if (!v) return false;
    if (v->IsNumber()) {
        a = b = v->GetFloat();
        return true;
    }
    if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) return false;
    a = (*v)[0].GetFloat();
    b = (*v)[1].GetFloat();
    return true;
}

bool rect(const Json& object, const char* name, Rect& out)
{
    const Json* v = member(object, name);
    if (!v || !v->IsArray() || v->Size() != 4) return false;
    // Checks all four entries before out is written, so a bad array leaves the caller's rectangle
    // as it was.
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!(*v)[i].IsNumber()) return false;
    }
    out = {(*v)[0].GetFloat(), (*v)[1].GetFloat(), (*v)[2].GetFloat(), (*v)[3].GetFloat()};
    return true;
}

// "#RRGGBB" or "#RRGGBBAA".
bool color(const Json& object, const char* name, Color4B& out)
{
    // A missing member or one that is not a string comes back empty and fails the length test. out
    // is written only at the very end, so a caller's default survives a malformed colour.
    const std::string text = string(object, name);
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0) return false;
        // Each digit adds four bits; the length test above allows eight at most, which fill 32
        // bits exactly.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // "#FF8000" has been read as 0xFF8000 and becomes 0xFF8000FF here, so a colour without alpha
    // is opaque.
    if (text.size() == 7) value = (value << 8) | 0xFF;
    // Red is in the top byte: 0xFF8000FF splits into 255, 128, 0 and 255, as each cast keeps the
    // lowest eight bits.
    out = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
           static_cast<uint8_t>(value)};
    return true;
}

// {"frame": "x.png"} or {"file": "Images/x.png"} or "Images/x.png".
bool picture(const Json& object, const char* name, std::string& image, TextureResType& type)
{
    // A true result means that both image and type have been set; callers that leave type without
    // a value read it only then.
    const Json* v = member(object, name);
    if (!v) return false;
    if (v->IsString()) {
        image = v->GetString();
        type = TextureResType::Local;
        return true;
    }
    // "frame" wins over "file" when both are given. For a value that is no object both lookups
    // come back empty, so the function ends in false.
    if (const std::string frame = string(*v, "frame"); !frame.empty()) {
        image = frame;
        type = TextureResType::Plist;
        return true;
    }
    image = string(*v, "file");
    type = TextureResType::Local;
    return !image.empty();
}

// --- node types

struct Reader {
    // Held by reference and used for the log messages, so the string has to outlive the Reader.
    const std::string& file;

    // Works depth first: a child is complete with its own subtree before it is added. The common
    // properties follow make, so they have the last word where both set the same thing, and they
    // are on the parent before its children arrive.
    Node* build(const Json& json)
    {
        const std::string type = string(json, "type", "Node");
        Node* node = make(type, json);
        if (!node) return nullptr;
        applyCommon(node, json);
        if (const Json* children = member(json, "children"); children && children->IsArray()) {
            for (const Json& child : children->GetArray()) {
                if (Node* built = build(child)) node->addChild(built);
            }
        }
        return node;
    }

    // The names have to match those in knownProperties. An unknown type still gives a plain node,
    // so its common properties and its children are not lost.
    Node* make(const std::string& type, const Json& json)
    {
        if (type == "Node") return Node::create();
        if (type == "Sprite") return makeSprite(json);
        if (type == "ImageView") return makeImageView(json);
        if (type == "Text") return makeText(json);
        if (type == "Panel") return makePanel(json, Panel::create());
        if (type == "ScrollView") return makeScrollView(json);
        if (type == "TextAtlas") return makeTextAtlas(json);
        if (type == "LoadingBar") return makeLoadingBar(json);
        if (type == "Slider") return makeSlider(json);
        if (type == "ProgressTimer") return makeProgressTimer(json);
        if (type == "Particle") return makeParticle(json);
        // Reported when the file was first read.
        return Node::create();
    }

    // Name, tag, rotation, visibility, opacity, cascading and z order are set even when the file
    // leaves them out, which overwrites whatever make had set. Size, anchor, position, scale and
    // colour are touched only when the file holds a valid value.
    void applyCommon(Node* node, const Json& json)
    {
        node->setName(string(json, "name"));
        node->setTag(integer(json, "tag", Node::InvalidTag));
        // Shared by the four reads below; each setter runs only after pair has written both, so no
        // value leaks from one property into the next.
        float a = 0.f, b = 0.f;
        if (pair(json, "size", a, b)) node->setContentSize({a, b});
        if (pair(json, "anchor", a, b)) node->setAnchorPoint({a, b});
        if (pair(json, "position", a, b)) node->setPosition(a, b);
        if (pair(json, "scale", a, b)) node->setScale(a, b);
        node->setRotation(number(json, "rotation", 0.f));
        node->setVisible(boolean(json, "visible", true));
        // Clamped before the cast: 300 becomes 255, where a bare cast would wrap to 44.
        node->setOpacity(static_cast<uint8_t>(std::clamp(integer(json, "opacity", 255), 0, 255)));
        // On unless a file says otherwise: fading or tinting a loaded screen or row reaches all of it.
        node->setCascadeOpacityEnabled(boolean(json, "cascadeOpacity", true));
        node->setCascadeColorEnabled(boolean(json, "cascadeColor", true));
        Color4B c;
        // An alpha in the string is dropped here; transparency comes from "opacity".
        if (color(json, "color", c)) node->setColor({c.r, c.g, c.b});
        node->setLocalZOrder(integer(json, "zOrder", 0));
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            // Without "touch" the widget keeps its present setting, whereas a missing "swallow"
            // means true for each widget type.
            widget->setTouchEnabled(boolean(json, "touch", widget->isTouchEnabled()));
            widget->setSwallowTouches(boolean(json, "swallow", true));
        }
    }

    Node* makeSprite(const Json& json)
    {
        Sprite* sprite = Sprite::create();
        std::string image;
        TextureResType type;
        if (picture(json, "image", image, type)) {
            // A frame name is looked up among the sprite frames and a path is loaded as a texture.
            // A failure only warns: the sprite stays in the tree, so its children and position are
            // kept.
            const bool ok = type == TextureResType::Plist ? sprite->setSpriteFrame(image) : sprite->setTexture(image);
            if (!ok) warnMissing(image);
        }
        sprite->setFlippedX(boolean(json, "flipX", false));
        sprite->setFlippedY(boolean(json, "flipY", false));
        // Any other word, or none, leaves the mode that the new sprite came with.
        if (string(json, "blend") == "additive") sprite->setBlendMode(BlendMode::Additive);
        return sprite;
    }

    Node* makeImageView(const Json& json)
    {
        ImageView* view = ImageView::create();
        std::string image;
        TextureResType type;
        // The && keeps loadTexture from running unless picture has filled image and type; a view
        // without an image is valid and draws no warning.
        if (picture(json, "image", image, type) && !view->loadTexture(image, type)) warnMissing(image);
        view->setScale9Enabled(boolean(json, "scale9", false));
        Rect insets;
        if (rect(json, "capInsets", insets)) view->setCapInsets(insets);
        view->setFlippedX(boolean(json, "flipX", false));
        view->setFlippedY(boolean(json, "flipY", false));
        // An explicit size (applied with the common properties) wins unless adaptSize asks.
        if (boolean(json, "adaptSize", !member(json, "size"))) view->ignoreContentAdaptWithSize(true);
        return view;
    }

    Node* makeText(const Json& json)
    {
        Text* text = Text::create();
        // Font and size fall back to what the new label already has, so those defaults are not
        // repeated here.
        text->setFontName(string(json, "font", text->getFontName()));
        text->setFontSize(number(json, "fontSize", text->getFontSize()));
        Color4B c;
        if (color(json, "textColor", c)) text->setTextColor(c);
        // A word that is not recognised falls to the last arm: left here, top for vAlign and none
        // for overflow.
        const std::string h = string(json, "hAlign", "left");
        text->setTextHorizontalAlignment(h == "center"  ? TextHAlignment::Center
                                         : h == "right" ? TextHAlignment::Right
                                                        : TextHAlignment::Left);
        const std::string v = string(json, "vAlign", "top");
        text->setTextVerticalAlignment(v == "center"   ? TextVAlignment::Center
                                       : v == "bottom" ? TextVAlignment::Bottom
                                                       : TextVAlignment::Top);
        const std::string overflow = string(json, "overflow", "none");
        text->setOverflow(overflow == "shrink"  ? Text::Overflow::Shrink
                          : overflow == "clamp" ? Text::Overflow::Clamp
                                                : Text::Overflow::None);
        // The presence of the member switches the outline on; an empty object gives opaque black
        // with size 1. The shadow below works the same way.
        if (const Json* outline = member(json, "outline")) {
            Color4B oc{0, 0, 0, 255};
            color(*outline, "color", oc);
            text->enableOutline(oc, integer(*outline, "size", 1));
        }
        if (const Json* shadow = member(json, "shadow")) {
            Color4B sc{0, 0, 0, 128};
            color(*shadow, "color", sc);
            // Kept when "offset" is missing or malformed. A single number sets both parts, so 3
            // gives (3, 3).
            float dx = 2.f, dy = -2.f;
            pair(*shadow, "offset", dx, dy);
            text->enableShadow(sc, {dx, dy});
        }
        // A size makes the label a box; set before the text so the text renders once.
        float boxW = 0.f, boxH = 0.f;
        // applyCommon reads the same "size" again later and sets it as the content size.
        if (pair(json, "size", boxW, boxH)) text->setTextAreaSize({boxW, boxH});
        text->setString(string(json, "text"));
        return text;
    }

    void warnMissing(const std::string& image) const { logWarning("Layout %s: no picture '%s'", file.c_str(), image.c_str()); }

    // The panel comes in from the caller because makeScrollView uses this too, to give its view
    // the same background and clipping properties.
    Node* makePanel(const Json& json, Panel* panel)
    {
        Color4B c;
        if (color(json, "backgroundColor", c)) {
            // One string sets both colour and opacity: "#00000080" gives black at 128.
            panel->setBackGroundColor({c.r, c.g, c.b});
            panel->setBackGroundColorOpacity(c.a);
        }
        std::string image;
        TextureResType type;
        if (picture(json, "backgroundImage", image, type) && !panel->setBackGroundImage(image, type)) warnMissing(image);
        panel->setBackGroundImageScale9Enabled(boolean(json, "scale9", false));
        Rect insets;
        if (rect(json, "capInsets", insets)) panel->setBackGroundImageCapInsets(insets);
        // Falls back to the present setting of the object passed in, so a Panel and a ScrollView
        // each keep their own default.
        panel->setClippingEnabled(boolean(json, "clipping", panel->isClippingEnabled()));
        return panel;
    }

    Node* makeScrollView(const Json& json)
    {
        float w = 0.f, h = 0.f;
        // Read here as well as in applyCommon, because create needs the size of the view; without
        // one it starts at 0 by 0.
        pair(json, "size", w, h);
        ScrollView* view = ScrollView::create({w, h});
        makePanel(json, view);
        // Reuses w and h, which is harmless since the view already has its size. Without
        // "innerSize" the container is left as created.
        if (pair(json, "innerSize", w, h)) view->setContainerSize({w, h});
        const std::string direction = string(json, "direction", "vertical");
        view->setDirection(direction == "horizontal" ? ScrollView::Direction::Horizontal
                           : direction == "both"     ? ScrollView::Direction::Both
                                                     : ScrollView::Direction::Vertical);
        view->setBounceable(boolean(json, "bounce", true));
        // Start at the top, as a list does.
        view->setContentOffset(view->minContainerOffset());
        return view;
    }

    Node* makeTextAtlas(const Json& json)
    {
        TextAtlas* label = TextAtlas::create();
        std::string image;
        // Given a value up front because the result of picture is ignored below: without a
        // "charMap", setProperty receives an empty name and Local, and its failure leads to the
        // warning.
        TextureResType type = TextureResType::Local;
        picture(json, "charMap", image, type);
        if (!label->setProperty(string(json, "text"), image, integer(json, "itemWidth", 0), integer(json, "itemHeight", 0),
                                string(json, "startChar", "0"), type))
            warnMissing(image);
        return label;
    }

    Node* makeLoadingBar(const Json& json)
    {
        LoadingBar* bar = LoadingBar::create();
        std::string image;
        TextureResType type;
        if (picture(json, "image", image, type) && !bar->loadTexture(image, type)) warnMissing(image);
        bar->setPercent(number(json, "percent", 0.f));
        // Only the exact word "right" gives Right; anything else, or nothing, gives Left.
        bar->setDirection(string(json, "direction") == "right" ? LoadingBar::Direction::Right : LoadingBar::Direction::Left);
        return bar;
    }

    Node* makeSlider(const Json& json)
    {
        // The three pictures are independent: each is optional and warns for itself, and a failed
        // one does not stop the others from loading.
        Slider* slider = Slider::create();
        std::string image;
        TextureResType type;
        if (picture(json, "barImage", image, type) && !slider->loadBarTexture(image, type)) warnMissing(image);
        if (picture(json, "progressImage", image, type) && !slider->loadProgressBarTexture(image, type)) warnMissing(image);
        if (picture(json, "ballImage", image, type) && !slider->loadSlidBallTextures(image, type)) warnMissing(image);
        // Read as a whole number, unlike the loading bar's: 37.5 becomes 37.
        slider->setPercent(integer(json, "percent", 0));
        return slider;
    }

    Node* makeProgressTimer(const Json& json)
    {
        ProgressTimer* timer = ProgressTimer::create();
        std::string image;
        TextureResType type;
        if (picture(json, "image", image, type) && !timer->loadTexture(image, type)) warnMissing(image);
        // Only "bar" gives Bar; a missing or unknown mode gives Radial.
        timer->setType(string(json, "mode", "radial") == "bar" ? ProgressTimer::Type::Bar : ProgressTimer::Type::Radial);
        timer->setReverseDirection(boolean(json, "reverse", false));
        timer->setPercentage(number(json, "percent", 0.f));
        float a = 0.f, b = 0.f;
        // Both pairs also accept one number for the two axes, so 0.5 gives (0.5, 0.5); when
        // absent, the timer keeps its own values.
        if (pair(json, "midpoint", a, b)) timer->setMidpoint({a, b});
        if (pair(json, "barChangeRate", a, b)) timer->setBarChangeRate({a, b});
        return timer;
    }

    // Callers pass the field's present value as the fallback, so an emitter need only list the
    // colours it changes.
    static Color4F colour4F(const Json& json, const char* name, const Color4F& fallback)
    {
        Color4B c;
        return color(json, name, c) ? Color4F::from(c) : fallback;
    }

    Node* makeParticle(const Json& json)
    {
        // The defaults live in ParticleConfig alone: the reads below hand each field its own value
        // as the fallback, and without an "emitter" object nothing is overwritten.
        ParticleConfig c;
        if (const Json* e = member(json, "emitter")) {
            c.maxParticles = integer(*e, "maxParticles", c.maxParticles);
            c.duration = number(*e, "duration", c.duration);
            c.emissionRate = number(*e, "emissionRate", c.emissionRate);
            c.life = number(*e, "life", c.life);
            c.lifeVar = number(*e, "lifeVar", c.lifeVar);
            c.startSize = number(*e, "startSize", c.startSize);
            c.startSizeVar = number(*e, "startSizeVar", c.startSizeVar);
            c.endSize = number(*e, "endSize", c.endSize);
            c.endSizeVar = number(*e, "endSizeVar", c.endSizeVar);
            c.startColor = colour4F(*e, "startColor", c.startColor);
            c.startColorVar = colour4F(*e, "startColorVar", c.startColorVar);
            c.endColor = colour4F(*e, "endColor", c.endColor);
            c.endColorVar = colour4F(*e, "endColorVar", c.endColorVar);
            c.angle = number(*e, "angle", c.angle);
            c.angleVar = number(*e, "angleVar", c.angleVar);
            c.speed = number(*e, "speed", c.speed);
            c.speedVar = number(*e, "speedVar", c.speedVar);
            // pair writes straight into the vector and leaves it alone on a bad value. A lone
            // number would fill both axes, so a purely vertical gravity has to be written as [0,
            // y].
            pair(*e, "gravity", c.gravity.x, c.gravity.y);
            pair(*e, "positionVar", c.positionVar.x, c.positionVar.y);
            c.startSpin = number(*e, "startSpin", c.startSpin);
            c.startSpinVar = number(*e, "startSpinVar", c.startSpinVar);
            c.endSpin = number(*e, "endSpin", c.endSpin);
            c.endSpinVar = number(*e, "endSpinVar", c.endSpinVar);
            // Unlike the other fields this one has no fallback: an emitter without "blend" sets it
            // to false, whatever the default was.
            c.additive = string(*e, "blend") == "additive";
        }
        // Remains null when the file names no picture; the particle system is created in either
        // case.
        Texture2D* texture = nullptr;
        Rect rect;
        std::string image;
        TextureResType type;
        if (picture(json, "image", image, type) && !resolvePicture(image, type, texture, rect)) warnMissing(image);
        ParticleSystem* particles = ParticleSystem::create(c, texture);
        // Stopped straight after it is created, so with "autoStart" false the code that uses the
        // layout has to start it.
        if (!boolean(json, "autoStart", true)) particles->stopSystem();
        return particles;
    }
};

// --- timelines

float (*easeNamed(const std::string& name))(float)
{
    // The elastic entries are wrapped in lambdas so that the table holds plain functions of one
    // float; a lambda without captures converts to such a pointer.
    static const std::unordered_map<std::string, float (*)(float)> eases = {
        {"linear", nullptr},
        {"quadIn", easing::quadIn},
        {"quadOut", easing::quadOut},
        {"quadInOut", easing::quadInOut},
        {"cubicIn", easing::cubicIn},
        {"cubicOut", easing::cubicOut},
        {"cubicInOut", easing::cubicInOut},
        {"sineIn", easing::sineIn},
        {"sineOut", easing::sineOut},
        {"sineInOut", easing::sineInOut},
        {"exponentialIn", easing::exponentialIn},
        {"exponentialOut", easing::exponentialOut},
        {"exponentialInOut", easing::exponentialInOut},
        {"backIn", easing::backIn},
        {"backOut", easing::backOut},
        {"backInOut", easing::backInOut},
        {"bounceIn", easing::bounceIn},
        {"bounceOut", easing::bounceOut},
        {"bounceInOut", easing::bounceInOut},
        {"elasticIn", [](float t) { return easing::elasticIn(t); }},
        {"elasticOut", [](float t) { return easing::elasticOut(t); }},
        {"elasticInOut", [](float t) { return easing::elasticInOut(t); }},
    };
    const auto it = eases.find(name);
    // Null means linear to the timeline, so an unknown name plays like "linear".
    return it == eases.end() ? nullptr : it->second;
}

// out is written only on success. On false, createTimeline drops the whole track, since its keys
// cannot be read without knowing the property.
bool propertyNamed(const std::string& name, TimelineProperty& out)
{
    static const std::unordered_map<std::string, TimelineProperty> properties = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"visible", TimelineProperty::Visible},   {"frame", TimelineProperty::Frame},
        {"color", TimelineProperty::Color},
    };
    const auto it = properties.find(name);
    if (it == properties.end()) return false;
    out = it->second;
    return true;
}

// Checks the value against the shape that the property needs and fills the matching slots of key.
// False tells createTimeline to leave out this key alone. A key without "frame" lands on frame 0.
bool readKey(const Json& json, TimelineProperty property, TimelineKey& key)
{
    key.frame = integer(json, "frame", 0);
    key.ease = easeNamed(string(json, "ease", "linear"));
    const Json* v = member(json, "value");
    if (!v) return false;
    switch (property) {
    case TimelineProperty::Position:
    // One number serves for both axes: a scale of 1.2 becomes (1.2, 1.2).
    case TimelineProperty::Scale: return pair(json, "value", key.value[0], key.value[1]);
    case TimelineProperty::Rotation:
    case TimelineProperty::Opacity:
        // Tested explicitly, because RapidJSON asserts when GetFloat is called on anything but a
        // number.
        if (!v->IsNumber()) return false;
        key.value[0] = v->GetFloat();
        return true;
    case TimelineProperty::Visible:
        if (!v->IsBool()) return false;
        // Stored as 1 or 0 because keys hold floats; the timeline shows the node for any value
        // other than 0.
        key.value[0] = v->GetBool() ? 1.f : 0.f;
        return true;
    case TimelineProperty::Frame:
        if (!v->IsString()) return false;
        key.frameName = v->GetString();
        return true;
    case TimelineProperty::Color: {
        Color4B c;
        if (!color(json, "value", c)) return false;
        // Channels stay in the range 0 to 255 as floats, so that the timeline can blend each one
        // and round it back to a byte. An alpha in the string is not kept.
        key.value = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
        return true;
    }
    }
    // Reached only by a value outside the enum, as each case above returns.
    return false;
}

} // namespace

// Null when the file cannot be loaded. Each call builds a separate tree, so a layout used for a
// row can be instantiated many times from one parse.
Node* LayoutReader::createNode(const std::string& file)
{
    // This shared pointer keeps the document alive during the build even if the cache is cleared
    // meanwhile; the references below point into it.
    auto parsed = load(file);
    if (!parsed) return nullptr;
    const Json& document = parsed->document;
    // Atlases come before the build because sprites and image views look up their frames by name
    // as they are made. One that fails to load only warns, and the tree is still built.
    if (const Json* atlases = member(document, "atlases"); atlases && atlases->IsArray()) {
        for (const Json& atlas : atlases->GetArray()) {
            if (atlas.IsString() && !SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas.GetString()))
                logWarning("Layout %s: atlas %s did not load", file.c_str(), atlas.GetString());
        }
    }
    Reader reader{file};
    return reader.build(document["root"]);
}

// A layout without a "timeline" object still gets an ActionTimeline, with no tracks and no clips,
// so play then warns and returns false. Null is returned when the file itself cannot be loaded.
ActionTimeline* LayoutReader::createTimeline(const std::string& file)
{
    auto parsed = load(file);
    if (!parsed) return nullptr;
    std::vector<TimelineTrack> tracks;
    ActionTimeline::Clips clips;
    const Json* timeline = member(parsed->document, "timeline");
    if (timeline && timeline->IsObject()) {
        if (const Json* named = member(*timeline, "clips"); named && named->IsObject()) {
            for (const auto& clip : named->GetObject()) {
                int start = 0, end = 0;
                // Size and type are tested before the entries are converted. The order of start
                // and end is not checked here; gotoFrameAndPlay raises an end that lies before the
                // start. At 60 frames per second [0, 30] lasts half a second.
                if (clip.value.IsArray() && clip.value.Size() == 2 && toInt(clip.value[0], start) && toInt(clip.value[1], end)) {
                    // A name that occurs twice keeps the later range.
                    clips[clip.name.GetString()] = {start, end};
                } else {
                    logWarning("Layout %s: clip '%s' is not [start, end]", file.c_str(), clip.name.GetString());
                }
            }
        }
        if (const Json* list = member(*timeline, "tracks"); list && list->IsArray()) {
            for (const Json& json : list->GetArray()) {
                TimelineTrack track;
                track.node = string(json, "node");
                if (!propertyNamed(string(json, "property"), track.property)) {
                    logWarning("Layout %s: track of '%s' has an unknown property", file.c_str(), track.node.c_str());
                    // Skips this track only; the ones after it are still read.
                    continue;
                }
                if (const Json* keys = member(json, "keys"); keys && keys->IsArray()) {
                    for (const Json& k : keys->GetArray()) {
                        TimelineKey key;
                        if (readKey(k, track.property, key)) {
                            track.keys.push_back(key);
                        } else {
                            // Only the bad key is left out, so the timeline blends straight
                            // between its neighbours.
                            logWarning("Layout %s: a key of '%s' has a bad value", file.c_str(), track.node.c_str());
                        }
                    }
                }
                // The timeline's key search needs ascending frames, while a file may list them in
                // any order. A stable sort keeps keys on the same frame in file order, which
                // allows a jump: of two keys at frame 10, the first ends the way in and the second
                // holds from 10 on.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
                // A track left without keys is still added; settle and apply pass over it.
                tracks.push_back(std::move(track));
            }
        }
    }
    return ActionTimeline::create(std::move(tracks), std::move(clips));
}

// The next call for a file reads, parses and checks it anew, so edits on disk show up and its
// warnings are logged again.
void LayoutReader::clearCache() { cache().clear(); }

} // namespace engine
