// Visitors who beam in: the hint visits of the rest tiles (376, 390, 391,
// 392) as rows of one table, the talk-only hint (396) and the visitor on a
// tile column (398). An arrival shows up in the tail of a beam (its timer
// set near the end, 164); a departure starts a beam of its own (1).
#include "entities/entities.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"

namespace {

// A visitor arriving: type at (heroine x + dx, heroine y + dy), whatever
// her facing, with its facing and variant (below 0: left as spawned).
struct VisitArrival {
  int step;
  int type;
  double dx;
  double dy;
  int facing;
  int id;
};

struct VisitChat {
  int step;
  int id;
};

// A visitor beaming away with its action code.
struct VisitDeparture {
  int step;
  int type;
  int atkF;
};

// A to-do added at the end: only when event `done` is done (0: no such
// test) and event `notDone` is not (0: no such test).
struct VisitTodo {
  int todo;
  int done;
  int notDone;
};

struct BeamInVisit {
  int event;
  VisitArrival arrivals[2];
  int balloonIcon;    // over the heroine at 139
  int heroineFacing;  // set at 139 (below 0: she keeps hers)
  int turns[3];       // the heroine turns around (0: none)
  VisitChat chats[2];
  VisitDeparture departures[2];
  bool everyOfType;   // departures and frees take every such visitor in 4..96
  int endStep;
  VisitTodo todos[2];
};

constexpr BeamInVisit kVisits[] = {
    {376,
     {{100, 1018, 128, 0, 0, -1}, {116, 1020, -128, 0, 1, -1}},
     1,
     -1,
     {170, 200, 230},
     {{305, 30100}, {520, 30101}},
     {{345, 1018, 801}, {550, 1020, 101}},
     false,
     670,
     {{9, 0, 0}}},
    {390, {{100, 1023, 128, 0, 0, -1}}, 0, 1, {}, {{185, 30105}}, {{245, 1023, 201}}, false, 350, {{30, 0, 0}}},
    {391,
     {{100, 1046, -128, 22, 1, 1}, {118, 1046, -170.24, -40, 1, -1}},
     0,
     0,
     {},
     {{185, 30125}},
     {{245, 1046, 201}},
     true,
     340,
     {{16, 0, 271}, {28, 256, 264}}},
    // Its end frees and ends as 391's does, then adds only its own to-dos.
    {392,
     {{100, 1046, 134.4, 25, 0, -1}, {118, 1046, 176.64, -42, 0, 1}},
     0,
     1,
     {},
     {{185, 30126}},
     {{245, 1046, 201}},
     true,
     340,
     {{17, 0, 289}, {29, 0, 284}}},
};

const BeamInVisit* FindVisit(int event) {
  for (const BeamInVisit& row : kVisits) {
    if (row.event == event) return &row;
  }
  return nullptr;
}

constexpr int kBeamTail = 164;

void Arrive(const VisitArrival& a, bool first) {
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  EntityRecord* e = EntityPtr(Spawn(a.type, heroine.x + a.dx, heroine.y + a.dy));
  if (e == nullptr) return;
  e->facing = a.facing;
  if (a.id >= 0) e->id = a.id;
  if (first) e->active = 1;
  e->teleportTimer = kBeamTail;
}

// Every visitor of the type the row acts on: the first one found, or every
// one in slots 4..96.
template <typename Action>
void ForEachVisitor(const BeamInVisit& row, int type, Action action) {
  if (!row.everyOfType) {
    const int slot = FindPartner(type);
    if (slot >= 0) action(slot);
    return;
  }
  for (int slot = 4; slot <= 96; ++slot) {
    if (EntityView(slot).typeCode == type) action(slot);
  }
}

bool TodoHolds(const VisitTodo& todo) {
  if (todo.todo <= 0) return false;
  if (todo.done > 0 && GetEventFlag(todo.done) <= 0) return false;
  return todo.notDone <= 0 || GetEventFlag(todo.notDone) <= 0;
}

void RunBeamInVisit(const BeamInVisit& row, int t) {
  if (t < 10) {
    DismissEnemies(2);
    Walk(HEROINE_SLOT, 0.765);
  }
  for (int i = 0; i < 2; ++i) {
    if (row.arrivals[i].type > 0 && At(t, row.arrivals[i].step)) Arrive(row.arrivals[i], i == 0);
  }
  if (At(t, 139)) {
    Emote(row.balloonIcon, HEROINE_SLOT);
    if (row.heroineFacing == 0) FaceLeft(HEROINE_SLOT);
    if (row.heroineFacing == 1) FaceRight(HEROINE_SLOT);
  }
  for (int step : row.turns) {
    if (step > 0 && At(t, step)) Turn(HEROINE_SLOT);
  }
  for (const VisitChat& chat : row.chats) {
    if (chat.id > 0 && At(t, chat.step)) StartChat(chat.id);
  }
  for (const VisitDeparture& d : row.departures) {
    if (d.type > 0 && At(t, d.step)) ForEachVisitor(row, d.type, [&d](int slot) { BeamOut(slot, d.atkF); });
  }
  if (!At(t, row.endStep)) return;
  for (const VisitDeparture& d : row.departures) {
    if (d.type > 0) ForEachVisitor(row, d.type, Remove);
  }
  EndEvent();
  for (const VisitTodo& todo : row.todos) {
    if (TodoHolds(todo)) AddTodo(todo.todo);
  }
}

}  // namespace

void BeamInVisitCase(int t) {
  if (const BeamInVisit* row = FindVisit(eventId)) {
    RunBeamInVisit(*row, t);
  } else {
    EndEvent();
  }
}

// A word of advice, no visitor.
void TalkOnlyHint(int t) {
  if (At(t, 36)) StartChat(12345);
  if (t > 55) {
    EndEvent();
    AddTodo(31);
  }
}

// 1020 comes on a tile column in front of the heroine; its own beam takes
// it away again, so the end frees nothing.
void VisitorOnTileColumn(int t) {
  const int visitor = FindPartner(1020);
  if (At(t, 2)) {
    const int x0 = SnapToColumn(InFrontOfHeroine(996));
    if (EntityRecord* e = EntityPtr(Spawn(1020, x0 + 32, OnScreen(0, 358.4).y))) e->facing = 0;
  }
  if (t < 140) Walk(HEROINE_SLOT, 0.903);
  if (At(t, 210)) StartChat(150);
  if (At(t, 220)) {
    FaceRight(visitor);
    Emote(0, visitor);
  }
  if (At(t, 280)) StartChat(151);
  if (At(t, 310)) BeamOut(visitor, 101);
  if (At(t, 500)) StartChat(152);
  if (At(t, 530)) {
    RemoveTodo(32);
    EndEvent();
  }
}
