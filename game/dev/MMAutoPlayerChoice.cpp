#include "game/dev/MMAutoPlayerChoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace ZOLT::MARBLE {

namespace {

using Choice = MMAutoPlayerChoice;

float Dist2(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

/// Where a record is after `seconds` (its place now when its marble is missing).
engine::Vec2 PlaceAt(const Choice::Marble& m, float seconds) {
  return m.place + m.velocity * seconds;
}

/// The stretch of the ray from `from` (unit `u`) along which a body at `p` with reach
/// `reach` is touched (first, last); none when the ray passes it by or it lies behind.
std::optional<std::pair<float, float>> TouchSpan(engine::Vec2 p, float reach, engine::Vec2 from,
                                                 engine::Vec2 u) {
  const engine::Vec2 d = p - from;
  const float proj = d.x * u.x + d.y * u.y;
  const float perp2 = Dist2(p, from) - proj * proj;
  const float reach2 = reach * reach;
  if (perp2 >= reach2) return std::nullopt;
  const float half = std::sqrt(reach2 - perp2);
  if (proj + half < 0.0f) return std::nullopt;
  return std::make_pair(std::max(0.0f, proj - half), proj + half);
}

/// How far along the ray a body is first touched; none when the ray passes it by.
std::optional<float> TouchAlong(engine::Vec2 p, float reach, engine::Vec2 from, engine::Vec2 u) {
  if (const auto span = TouchSpan(p, reach, from, u)) return span->first;
  return std::nullopt;
}

/// The first distance of `span` at which the shot is over no tunnel mouth; none when it is
/// over one all along.
std::optional<float> FirstOutsideMouths(const Choice::Board& board, std::pair<float, float> span,
                                        engine::Vec2 u) {
  float at = span.first;
  for (bool moved = true; moved;) {
    moved = false;
    for (const Choice::Circle& mouth : board.tunnelMouths) {
      const auto over = TouchSpan(mouth.centre, mouth.radius + board.radius, board.from, u);
      if (over && at >= over->first && at < over->second) {
        at = over->second;
        moved = true;
      }
    }
  }
  if (at > span.second) return std::nullopt;
  return at;
}

float PusherReach(const Choice::Board& board) {
  return (board.pusherRadius + board.radius) * 0.99f;
}

/// One place a record can be fired at: the aim, what it touches first and the outcome.
struct Option {
  int track = -1;
  int position = -1;
  engine::Vec2 aim{0.0f};
  int groups = 0;
  int exploded = 0;
  int lawExploded = 0;
  float percent = 0.0f;
  bool sameColor = false;
};

bool HasColourGoal(const Choice::Board& board) {
  return (board.goal == Choice::Goal::ClearColour || board.goal == Choice::Goal::ExplodeColours) &&
         !board.lawColors.empty();
}

/// The exploded records that count for the goal's colours. Clearing a colour is counted on
/// the tracks, so the fired record itself is left out there; exploding a pair counts every
/// marble of the pair that goes.
int LawCount(const Choice::Board& board, const MARCollection::Groups& groups,
             const MARMarble& fired) {
  if (!HasColourGoal(board)) return 0;
  const bool onTracksOnly = board.goal == Choice::Goal::ClearColour;
  int n = 0;
  for (const auto& group : groups) {
    for (const MARMarble& m : group) {
      if (onTracksOnly && m == fired) continue;
      if (std::find(board.lawColors.begin(), board.lawColors.end(), m.ColorIndex()) !=
          board.lawColors.end()) {
        ++n;
      }
    }
  }
  return n;
}

std::vector<Option> Reachable(const Choice::Board& board, const MARMarble& record) {
  std::vector<Option> options;
  const float r = board.radius;
  const auto marbleOf = [&](int t, int i) -> const Choice::Marble& {
    return board.tracks[static_cast<std::size_t>(t)].marbles[static_cast<std::size_t>(i)];
  };
  const auto colorOf = [&](int t, int i) {
    return board.tracks[static_cast<std::size_t>(t)]
        .collection.ListMarbles()[static_cast<std::size_t>(i)]
        .ColorIndex();
  };
  for (int t = 0; t < static_cast<int>(board.tracks.size()); ++t) {
    const Choice::Track& track = board.tracks[static_cast<std::size_t>(t)];
    const int count =
        static_cast<int>(std::min(track.collection.ListMarbles().size(), track.marbles.size()));
    for (int i = 0; i < count; ++i) {
      const Choice::Marble& m = track.marbles[static_cast<std::size_t>(i)];
      if (!m.present || !m.hittable) continue;
      float seconds = 0.0f;
      const engine::Vec2 centre = Choice::LeadAim(board, t, i, &seconds);
      const float length = std::sqrt(Dist2(centre, board.from));
      if (length < 1e-4f) continue;
      const engine::Vec2 across{-(centre.y - board.from.y) / length,
                                (centre.x - board.from.x) / length};
      // At the centre and half a radius to either side, to reach a marble past its neighbour.
      for (const float offset : {0.0f, 0.5f * r, -0.5f * r}) {
        const engine::Vec2 aim = centre + across * offset;
        if (board.canTap && !board.canTap(aim)) continue;
        std::vector<Choice::Hit> hits = Choice::TraceShot(board, aim, seconds);
        hits.erase(
            std::remove_if(hits.begin(), hits.end(),
                           [](const Choice::Hit& h) { return h.chance < Choice::kLikelyHit; }),
            hits.end());
        if (hits.empty()) continue;
        const Choice::Hit& likeliest = *std::max_element(
            hits.begin(), hits.end(),
            [](const Choice::Hit& a, const Choice::Hit& b) { return a.chance < b.chance; });
        if (likeliest.position < 0 || !marbleOf(likeliest.track, likeliest.position).hittable)
          continue;
        Option o;
        o.track = likeliest.track;
        o.position = likeliest.position;
        o.aim = aim;
        o.percent = marbleOf(likeliest.track, likeliest.position).percent;
        o.sameColor = true;
        bool anyOutcome = false;
        for (const Choice::Hit& h : hits) {
          int groups = 0;
          int exploded = 0;
          int law = 0;
          if (h.position >= 0 && marbleOf(h.track, h.position).hittable) {
            const MARCollection::Groups predicted =
                Choice::PredictGroups(board, h.track, h.position, record, h.contact, seconds);
            for (const auto& group : predicted) {
              ++groups;
              exploded += static_cast<int>(group.size());
            }
            law = LawCount(board, predicted, record);
          }
          o.sameColor =
              o.sameColor && h.position >= 0 && colorOf(h.track, h.position) == record.ColorIndex();
          // The worse of the marbles the hit test may well take (the goal's colours first).
          if (!anyOutcome ||
              std::tie(law, groups, exploded) < std::tie(o.lawExploded, o.groups, o.exploded)) {
            o.groups = groups;
            o.exploded = exploded;
            o.lawExploded = law;
            anyOutcome = true;
          }
        }
        options.push_back(o);
      }
    }
  }
  return options;
}

/// More groups, then records, then a marble of the shot's own colour (whose side of
/// insertion cannot matter), then nearer the hole.
bool BetterGroup(const Option& o, const Option& best) {
  return o.groups > best.groups ||
         (o.groups == best.groups &&
          (o.exploded > best.exploded ||
           (o.exploded == best.exploded &&
            (o.sameColor > best.sameColor ||
             (o.sameColor == best.sameColor && o.percent > best.percent)))));
}

/// The option with a group that BetterGroup ranks first; the first on full ties.
const Option* BestGroup(const std::vector<Option>& options) {
  const Option* best = nullptr;
  for (const Option& o : options) {
    if (o.groups == 0) continue;
    if (!best || BetterGroup(o, *best)) best = &o;
  }
  return best;
}

/// Of the options that explode records of the goal's colours, the one with the most of them,
/// then as BestGroup; null when there is none.
const Option* BestLaw(const std::vector<Option>& options) {
  const Option* best = nullptr;
  for (const Option& o : options) {
    if (o.lawExploded == 0) continue;
    if (!best || o.lawExploded > best->lawExploded ||
        (o.lawExploded == best->lawExploded && BetterGroup(o, *best))) {
      best = &o;
    }
  }
  return best;
}

const Option* BestPair(const std::vector<Option>& options) {
  const Option* best = nullptr;
  for (const Option& o : options) {
    if (o.sameColor && (!best || o.percent > best->percent)) best = &o;
  }
  return best;
}

const Option* Rearmost(const std::vector<Option>& options) {
  const Option* best = nullptr;
  for (const Option& o : options) {
    if (!best || o.percent < best->percent) best = &o;
  }
  return best;
}

/// A point to tap whose shot meets no marble or pusher on its way off the screen.
std::optional<engine::Vec2> OpenSpace(const Choice::Board& board) {
  constexpr int kDirections = 72;
  constexpr float kTapDistances[] = {4.0f, 3.0f, 6.0f};
  // Wider than a touch, and the marbles a little later too: they move while it flies.
  constexpr float kMargin = 1.3f;
  constexpr float kLater[] = {0.0f, 0.25f, 0.5f};
  const float reach = Choice::kTouchRadii * board.radius * kMargin;
  for (int k = 0; k < kDirections; ++k) {
    // Straight up first, then alternately to either side.
    const int step = (k + 1) / 2;
    const float turn = (k % 2 == 1 ? 1.0f : -1.0f) * static_cast<float>(step);
    const float angle =
        std::numbers::pi_v<float> / 2.0f + turn * 2.0f * std::numbers::pi_v<float> / kDirections;
    const engine::Vec2 u{std::cos(angle), std::sin(angle)};
    bool clear = true;
    for (const Choice::Track& track : board.tracks) {
      for (const Choice::Marble& m : track.marbles) {
        if (!m.present || m.underBridge) continue;
        for (const float later : kLater) {
          if (TouchAlong(PlaceAt(m, later), reach, board.from, u)) clear = false;
        }
      }
      if (track.pusher && !track.pusherUnderBridge &&
          TouchAlong(*track.pusher, PusherReach(board) * kMargin, board.from, u)) {
        clear = false;
      }
      if (!clear) break;
    }
    if (!clear) continue;
    for (const float distance : kTapDistances) {
      const engine::Vec2 aim = board.from + u * distance;
      if (!board.canTap || board.canTap(aim)) return aim;
    }
  }
  return std::nullopt;
}

Choice::Decision Shoot(const Option& o) {
  Choice::Decision d;
  d.kind = Choice::Decision::Kind::Shoot;
  d.track = o.track;
  d.position = o.position;
  d.aim = o.aim;
  d.groups = o.groups;
  d.exploded = o.exploded;
  d.lawExploded = o.lawExploded;
  return d;
}

Choice::Decision Swap() {
  Choice::Decision d;
  d.kind = Choice::Decision::Kind::Swap;
  return d;
}

}  // namespace

engine::Vec2 MMAutoPlayerChoice::LeadAim(const Board& board, int track, int position,
                                         float* seconds) {
  const Marble& m =
      board.tracks[static_cast<std::size_t>(track)].marbles[static_cast<std::size_t>(position)];
  const float speed = board.shotSpeed > 0.0f ? board.shotSpeed : 1.0f;
  const float reach = kTouchRadii * board.radius;
  // Two rounds: the flight time to where the marble is now, then to where it will be.
  float t =
      board.inputDelay + std::max(0.0f, std::sqrt(Dist2(m.place, board.from)) - reach) / speed;
  engine::Vec2 aim = PlaceAt(m, t);
  t = board.inputDelay + std::max(0.0f, std::sqrt(Dist2(aim, board.from)) - reach) / speed;
  aim = PlaceAt(m, t);
  if (seconds) *seconds = t;
  return aim;
}

std::vector<MMAutoPlayerChoice::Hit> MMAutoPlayerChoice::TraceShot(const Board& board,
                                                                   engine::Vec2 aim,
                                                                   float seconds) {
  std::vector<Hit> hits;
  const float length = std::sqrt(Dist2(aim, board.from));
  if (length < 1e-4f) return hits;
  const engine::Vec2 u = (aim - board.from) / length;
  const float reach = kTouchRadii * board.radius;
  for (int t = 0; t < static_cast<int>(board.tracks.size()); ++t) {
    const Track& tr = board.tracks[static_cast<std::size_t>(t)];
    const std::size_t count = std::min(tr.marbles.size(), tr.collection.ListMarbles().size());
    for (int i = 0; i < static_cast<int>(count); ++i) {
      const Marble& m = tr.marbles[static_cast<std::size_t>(i)];
      if (!m.present || m.underBridge) continue;
      if (const auto span = TouchSpan(PlaceAt(m, seconds), reach, board.from, u)) {
        if (const auto along = FirstOutsideMouths(board, *span, u)) {
          hits.push_back({t, i, *along, board.from + u * *along});
        }
      }
    }
    if (tr.pusher && !tr.pusherUnderBridge) {
      if (const auto span = TouchSpan(*tr.pusher, PusherReach(board), board.from, u)) {
        if (const auto along = FirstOutsideMouths(board, *span, u)) {
          hits.push_back({t, -1, *along, board.from + u * *along});
        }
      }
    }
  }
  for (int k = 0; k < static_cast<int>(board.barriers.size()); ++k) {
    const Circle& barrier = board.barriers[static_cast<std::size_t>(k)];
    const engine::Vec2 centre = barrier.centre + barrier.velocity * seconds;
    if (const auto span = TouchSpan(centre, barrier.radius + board.radius, board.from, u)) {
      if (const auto along = FirstOutsideMouths(board, *span, u)) {
        hits.push_back({-1, -1, *along, board.from + u * *along, 0.0f, k});
      }
    }
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.along < b.along; });
  if (hits.empty()) return hits;
  const float first = hits.front().along;
  const float step = board.stepLength > 1e-4f ? board.stepLength : 1e-4f;
  const float last = first + step;
  hits.erase(
      std::find_if(hits.begin(), hits.end(), [last](const Hit& h) { return h.along >= last; }),
      hits.end());
  // The hit test's order: first track before second, rear before front; pushers after
  // every marble, the last pusher first; then barriers, the last first.
  const auto rank = [](const Hit& h) {
    if (h.position >= 0) return std::make_pair(h.track, -h.position);
    return h.barrier < 0 ? std::make_pair(2, -h.track) : std::make_pair(3, -h.barrier);
  };
  for (std::size_t k = 0; k < hits.size(); ++k) {
    const float end = k + 1 < hits.size() ? hits[k + 1].along : last;
    std::size_t taken = 0;
    for (std::size_t j = 1; j <= k; ++j) {
      if (rank(hits[j]) < rank(hits[taken])) taken = j;
    }
    hits[taken].chance += (end - hits[k].along) / step;
  }
  hits.erase(
      std::remove_if(hits.begin(), hits.end(), [](const Hit& h) { return h.chance <= 0.0f; }),
      hits.end());
  return hits;
}

MARCollection::Groups MMAutoPlayerChoice::PredictGroups(const Board& board, int track, int position,
                                                        const MARMarble& record,
                                                        engine::Vec2 contact, float seconds) {
  const Track& tr = board.tracks[static_cast<std::size_t>(track)];
  const auto& records = tr.collection.ListMarbles();
  const int n = static_cast<int>(records.size());
  if (position < 0 || position >= n || tr.marbles.size() != records.size()) return {};
  const float r = board.radius;
  const auto place = [&](int k) {
    return PlaceAt(tr.marbles[static_cast<std::size_t>(k)], seconds);
  };

  // The controller's hit rule: F ahead, B behind, `side` set when the shot attaches to F's rear.
  const int i = position;
  const bool hasForward = i > 0;
  const bool hasBehind = i < n - 1;
  const engine::Vec2 fly = contact;
  const engine::Vec2 pm = place(i);
  int f = i;
  int b = i;
  bool side = false;
  if (hasForward && hasBehind) {
    const bool near = Dist2(place(i - 1), fly) <= Dist2(place(i + 1), fly);
    const bool ahead = Dist2(place(i - 1), place(i + 1)) <= 5.5f ? near : !near;
    if (ahead) {
      f = i - 1;
    } else {
      b = i + 1;
      side = true;
    }
  } else if (!hasBehind) {  // the tail
    if (!tr.pusher) {
      side = true;
    } else {
      const engine::Vec2 p = *tr.pusher;
      const float pusherToTail = Dist2(p, pm);
      if (pusherToTail <= 3.0f * r) {
        if (!hasForward) {
          side = Dist2(p, fly) <= Dist2(pm, fly);
        } else if (Dist2(p, fly) <= Dist2(place(i - 1), fly)) {
          side = true;
        } else {
          f = i - 1;
        }
      } else {
        const float d = std::sqrt(r * r + pusherToTail * pusherToTail);
        if (!hasForward) {
          side = d >= Dist2(p, fly);
        } else if (d < Dist2(p, fly)) {
          f = i - 1;
        } else {
          side = true;
        }
      }
    }
  } else {  // the front marble of the track
    if (Dist2(pm, fly) > Dist2(place(i + 1), fly)) b = i + 1;
  }

  MARCollection copy = tr.collection;
  const MARSide where = side ? MARSide::Tail : MARSide::Front;
  if (record.ColorIndex() == MARMarbleColor::Destroy) {
    // A Destroy pairs with the nearer of the two (the one behind on a tie).
    const int nearer = Dist2(place(f), fly) < Dist2(place(b), fly) ? f : b;
    return copy.Insert(record, records[static_cast<std::size_t>(nearer)],
                       records[static_cast<std::size_t>(nearer)], where, false);
  }
  return copy.Insert(record, records[static_cast<std::size_t>(f)],
                     records[static_cast<std::size_t>(b)], where, false);
}

MMAutoPlayerChoice::Item MMAutoPlayerChoice::ChooseItem(const Board& board, bool boomReady,
                                                        bool destroyReady) {
  if (!boomReady && !destroyReady) return Item::None;
  if (destroyReady) {
    float front = 0.0f;
    for (const Track& track : board.tracks) {
      for (const Marble& m : track.marbles) {
        if (m.present) {
          front = std::max(front, m.percent);
          break;
        }
      }
    }
    if (front >= kDangerPercent) return Item::Destroy;
    const bool loadedGroups = BestGroup(Reachable(board, board.loaded)) != nullptr;
    const bool nextGroups =
        board.next.has_value() && BestGroup(Reachable(board, *board.next)) != nullptr;
    if (!loadedGroups && !nextGroups) return Item::Destroy;
  }
  if (boomReady) {
    static const MARMarble kBoomProbe(MARMarbleColor::Boom);  // one number, not one per call
    // The options must outlive the pointer BestGroup hands back into them.
    const std::vector<Option> boomOptions = Reachable(board, kBoomProbe);
    const Option* best = BestGroup(boomOptions);
    if (best != nullptr && best->exploded >= kBoomWorth) return Item::Boom;
  }
  return Item::None;
}

std::optional<engine::Vec2> MMAutoPlayerChoice::BossAim(const Board& board) {
  if (board.goal != Goal::Boss || board.bossBarrier < 0 ||
      board.bossBarrier >= static_cast<int>(board.barriers.size())) {
    return std::nullopt;
  }
  const Circle& boss = board.barriers[static_cast<std::size_t>(board.bossBarrier)];
  const float speed = board.shotSpeed > 0.0f ? board.shotSpeed : 1.0f;
  const float touch = boss.radius + board.radius;
  // As for a marble: the flight time to where it is now, then to where it will be.
  float seconds =
      board.inputDelay + std::max(0.0f, std::sqrt(Dist2(boss.centre, board.from)) - touch) / speed;
  engine::Vec2 aim = boss.centre + boss.velocity * seconds;
  seconds = board.inputDelay + std::max(0.0f, std::sqrt(Dist2(aim, board.from)) - touch) / speed;
  aim = boss.centre + boss.velocity * seconds;
  const float length = std::sqrt(Dist2(aim, board.from));
  if (length < 1e-4f) return std::nullopt;
  if (board.canTap && !board.canTap(aim)) return std::nullopt;

  const std::vector<Hit> hits = TraceShot(board, aim, seconds);
  const auto atBoss = std::find_if(hits.begin(), hits.end(),
                                   [&](const Hit& h) { return h.barrier == board.bossBarrier; });
  if (atBoss == hits.end() || atBoss->chance < 1.0f - kLikelyHit) return std::nullopt;

  // Room to spare: nothing may come near the line ahead of the boss, neither where it is now
  // nor by the time the shot arrives (marbles move on while it flies).
  constexpr float kMargin = 1.15f;
  const engine::Vec2 u = (aim - board.from) / length;
  const float marbleReach = kTouchRadii * board.radius * kMargin;
  const auto blocks = [&](engine::Vec2 place, float reach) {
    const auto along = TouchAlong(place, reach, board.from, u);
    return along && *along < atBoss->along;
  };
  for (const Track& track : board.tracks) {
    for (const Marble& m : track.marbles) {
      if (!m.present || m.underBridge) continue;
      if (blocks(PlaceAt(m, 0.0f), marbleReach) || blocks(PlaceAt(m, seconds), marbleReach)) {
        return std::nullopt;
      }
    }
    if (track.pusher && !track.pusherUnderBridge &&
        blocks(*track.pusher, PusherReach(board) * kMargin)) {
      return std::nullopt;
    }
  }
  return aim;
}

MMAutoPlayerChoice::Decision MMAutoPlayerChoice::Choose(const Board& board) {
  const std::vector<Option> loaded = Reachable(board, board.loaded);
  const bool swapPossible = board.canSwap && board.next.has_value();
  std::optional<std::vector<Option>> nextOptions;  // worked out when first needed
  const auto next = [&]() -> const std::vector<Option>& {
    if (!nextOptions) nextOptions = Reachable(board, *board.next);
    return *nextOptions;
  };

  // Marbles of the goal's colours first: other colours only open the way to them.
  if (HasColourGoal(board)) {
    if (const Option* best = BestLaw(loaded)) return Shoot(*best);
    if (swapPossible && BestLaw(next())) return Swap();
  }
  if (const Option* best = BestGroup(loaded)) return Shoot(*best);
  if (swapPossible && BestGroup(next())) return Swap();
  // The boss takes a marble that would otherwise only lengthen a chain.
  if (const auto boss = BossAim(board)) {
    Decision d;
    d.kind = Decision::Kind::Shoot;
    d.aim = *boss;
    d.atBoss = true;
    return d;
  }
  if (const Option* pair = BestPair(loaded)) return Shoot(*pair);
  if (swapPossible && BestPair(next())) return Swap();
  if (const auto open = OpenSpace(board)) {
    Decision d;
    d.kind = Decision::Kind::Shoot;
    d.aim = *open;
    return d;
  }
  if (const Option* rear = Rearmost(loaded)) return Shoot(*rear);
  return {};
}

}  // namespace ZOLT::MARBLE
