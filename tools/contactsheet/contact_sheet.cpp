/*
 * Lays sprites and skeleton poses out on a fixed grid, renders them through the engine and
 * measures the resulting pixels. The two sheet builders clear the scene, place entities, run one
 * engine frame so that components load, then take pictures; they fill a Sheet whose cells say
 * where each picture lies. The Cell functions count pixels inside those rectangles. Cells are
 * measured from the top-left in pixels, while the scene uses centred world units with y up, so
 * World() and Pixel() do the conversions.
 */
#include "contact_sheet.h"

#include <cmath>
#include <cstdlib>

#include "engine/anim/AnimationState.h"
#include "engine/app/Engine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace sr::contact {
namespace {

// Must agree with the camera: its half height is 1120 / 2 / 100 = 5.6 units, so one world unit
// covers 100 screen pixels.
constexpr float kPixelsPerUnit = 100;
const Color32 kBackground{96, 104, 120, 255};  // slate: unlike any part's colour
// Six columns of 160 px fill the 960 px width exactly.
constexpr int kDinoCell = 160, kDinoColumns = 6;
constexpr int kDinoTop = 80;  // headroom for hops out of the top row
constexpr float kDinoScale = 0.8f;
// Wheel centres in each body picture, px from its left; the arches are centred 140 px down.
constexpr int kWheelX[kBusCount][2] = {{70, 256}, {72, 252}, {72, 250}, {70, 254}, {70, 254}, {78, 244}};

// Turns a sheet pixel into a world position. On the 960x1120 sheet (480, 560) gives the origin and
// (0, 0) gives (-4.8, 5.6).
Vec3 World(float px, float py) {
  return {(px - kSheetWidth / 2.0f) / kPixelsPerUnit, (kSheetHeight / 2.0f - py) / kPixelsPerUnit, 0};
}

void MakeCamera() {
  Entity* cam = Entity::Create("Contact Camera");
  cam->tag = "MainCamera";
  cam->transform().position({0, 0, -10});
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = kSheetHeight / 2.0f / kPixelsPerUnit;
  c->backgroundColor = kBackground.ToColor();
}

void Clear() {
  Scene::Get().Clear();
  MakeCamera();
}

// Draws the scene again before reading it back, so poses changed since the last engine frame show
// up. It returns null without a render system, and an empty path skips the file.
std::shared_ptr<Texture> Shoot(const std::string& path) {
  RenderSystem* rs = RenderSystem::Get();
  if (!rs) return nullptr;
  rs->DrawFrame();
  if (!path.empty()) rs->SaveScreenshot(path);
  return rs->ReadScreen();
}

Entity* SpriteAt(const std::string& sprite, Vec3 position, int order, Entity* parent = nullptr) {
  Entity* e = Entity::Create(sprite);
  if (parent) e->transform().SetParent(&parent->transform(), false);
  e->transform().localPosition(position);
  auto* r = e->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  r->sortingOrder = order;
  return e;
}

// Sum of the red, green and blue differences, from 0 to 765. Alpha is ignored.
int Differ(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Flips y, because the texture's rows are counted from the bottom while cells count from the top.
Color32 Pixel(const Texture& t, int x, int y) { return t.GetPixel32(x, t.height() - 1 - y); }

}  // namespace

Sheet DinoSheet(int dino, const std::vector<float>& times, const std::string& saveAs) {
  Sheet sheet;
  Clear();
  const std::string data = "Animations/dino_" + std::to_string(dino);
  auto skeleton = SkeletonData::Load(data);
  // An empty sheet tells the caller that the skeleton did not load.
  if (!skeleton) return sheet;
  std::vector<SkeletonAnimation*> actors;
  for (size_t i = 0; i < skeleton->animations.size(); ++i) {
    Cell cell;
    cell.name = skeleton->animations[i].name;
    // For example, animation 7 lands in column 1, row 1: x = 160 and y = 80 + 160 = 240.
    cell.x = int(i % kDinoColumns) * kDinoCell;
    cell.y = kDinoTop + int(i / kDinoColumns) * kDinoCell;
    cell.w = cell.h = kDinoCell;
    Entity* e = Entity::Create(data + ":" + cell.name);
    // The root is the body's centre; the feet stand half a unit below it.
    e->transform().localPosition(World(cell.x + kDinoCell / 2.0f, cell.y + kDinoCell * 0.58f));
    e->transform().localScale({kDinoScale, kDinoScale, 1});
    auto* a = e->AddComponent<SkeletonAnimation>();
    a->skeletonData = data;
    a->animationName = cell.name;
    actors.push_back(a);
    sheet.cells.push_back(cell);
  }
  // This has to come before the loop below, which uses each actor's state and skeleton.
  Engine::Get().Frame();  // creation, loading and the first pose
  for (size_t k = 0; k < times.size(); ++k) {
    for (size_t i = 0; i < actors.size(); ++i) {
      SkeletonAnimation* a = actors[i];
      a->enabled(false);  // hold the pose set here
      auto entry = a->SetAnimation(0, sheet.cells[i].name, false);
      // An animation that cannot be set keeps its earlier pose, and its cell still appears in the
      // frame.
      if (!entry) continue;
      // No mixing, or the pose would blend with the one left from the previous time.
      entry->mixDuration = 0;
      AnimationState* s = a->state();
      // SetAnimation started the track afresh, so the time counts from the animation's start: 0.3
      // of a 2 second animation is 0.6 s.
      s->Update(times[k] * skeleton->animations[i].duration);
      s->Apply(*a->skeleton());
    }
    sheet.times.push_back(times[k]);
    sheet.frames.push_back(Shoot(saveAs.empty() ? "" : saveAs + "_" + std::to_string(k) + ".png"));
  }
  return sheet;
}

Sheet BusSheet(const std::string& saveAs) {
  Sheet sheet;
  Clear();
  // Records a cell and returns the world position of its centre, so a picture's rectangle and its
  // placement cannot drift apart.
  auto add = [&](const std::string& name, int x, int y, int w, int h) {
    sheet.cells.push_back({name, x, y, w, h});
    return World(x + w / 2.0f, y + h / 2.0f);
  };
  // Rows from the top: assembled buses at 0 to 400, three across; paint silhouettes at 400 to 760;
  // six icons at 760 to 900; then the horn and smoke at 900 to 1120. Changing one height means
  // moving the rows below it.
  for (int n = 0; n < kBusCount; ++n) {
    const std::string b = "buses/bus" + std::to_string(n);
    // Assembled: the cabin layer behind, the body, the wheels in its arches.
    Vec3 at = add("bus" + std::to_string(n), (n % 3) * 320, (n / 3) * 200, 320, 200);
    Entity* root = Entity::Create("bus" + std::to_string(n));
    root->transform().localPosition(at);
    // Sorting orders 0, 2 and 3 put the cabin behind the body and the wheels in front. Positions
    // are relative to the root.
    SpriteAt(b + "_back", {0, 0, 0}, 0, root);
    SpriteAt(b + "_body", {0, 0, 0}, 2, root);
    // Wheel x is measured from the picture's middle at 160 px, so 70 gives (70 - 160) / 100 = -0.9
    // units.
    for (int w = 0; w < 2; ++w)
      SpriteAt(b + "_wheel", {(kWheelX[n][w] - 160) / kPixelsPerUnit, -0.6f, 0}, 3, root);
    SpriteAt(b + "_paint", add(b + "_paint", (n % 3) * 320, 400 + (n / 3) * 180, 320, 180), 0);
    SpriteAt(b + "_icon", add(b + "_icon", n * 160, 760, 160, 140), 0);
  }
  // The horn wave's pivot is at its left middle.
  Vec3 horn = add("buses/horn_wave", 0, 900, 240, 220);
  // The shift of 0.48 units moves the pivot 48 px left of the cell's centre, so the wave extends
  // across the middle.
  SpriteAt("buses/horn_wave", {horn.x - 0.48f, horn.y, 0}, 0);
  for (int s = 0; s < 3; ++s) {
    std::string name = "buses/smoke_" + std::to_string(s);
    SpriteAt(name, add(name, 240 + s * 240, 900, 240, 220), 0);
  }
  Engine::Get().Frame();  // creation, loading and the first pose
  sheet.times.push_back(0);
  sheet.frames.push_back(Shoot(saveAs.empty() ? "" : saveAs + ".png"));
  return sheet;
}

// A frame that could not be read back counts as no change. Cell and frame indexes out of range
// throw through at().
int CellChanged(const Sheet& sheet, size_t cell, size_t frameA, size_t frameB) {
  const Cell& c = sheet.cells.at(cell);
  const Texture* a = sheet.frames.at(frameA).get();
  const Texture* b = sheet.frames.at(frameB).get();
  if (!a || !b) return 0;
  int n = 0;
  // The threshold ignores faint noise: a shift of 10 in each of the three channels sums to 30 and
  // is not counted, 11 in each is.
  for (int y = c.y; y < c.y + c.h; ++y)
    for (int x = c.x; x < c.x + c.w; ++x) n += Differ(Pixel(*a, x, y), Pixel(*b, x, y)) > 30;
  return n;
}

int CellDrawn(const Sheet& sheet, size_t cell, size_t frame) {
  const Cell& c = sheet.cells.at(cell);
  const Texture* t = sheet.frames.at(frame).get();
  if (!t) return 0;
  int n = 0;
  for (int y = c.y; y < c.y + c.h; ++y)
    for (int x = c.x; x < c.x + c.w; ++x) n += Differ(Pixel(*t, x, y), kBackground) > 30;
  return n;
}

int CellWhite(const Sheet& sheet, size_t cell, size_t frame) {
  const Cell& c = sheet.cells.at(cell);
  const Texture* t = sheet.frames.at(frame).get();
  if (!t) return 0;
  int n = 0;
  // Nearly white means a total difference below 9: (253, 253, 253) differs by 6 and counts, (252,
  // 252, 252) differs by 9 and does not.
  for (int y = c.y; y < c.y + c.h; ++y)
    for (int x = c.x; x < c.x + c.w; ++x) n += Differ(Pixel(*t, x, y), Color32{255, 255, 255, 255}) < 9;
  return n;
}

std::string Index(const Sheet& sheet) {
  std::string out;
  for (const Cell& c : sheet.cells)
    out += c.name + " at " + std::to_string(c.x) + "," + std::to_string(c.y) + " (" + std::to_string(c.w) + "x" +
           std::to_string(c.h) + ")\n";
  return out;
}

}  // namespace sr::contact
