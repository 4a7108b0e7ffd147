/*
 * Keeps the records of a track in order and works out by colour which of them explode. Insert
 * places a record and asks _AppendCascadeGroups for the groups around it, while ExplosionExtension
 * starts from a run the caller has chosen. Neither takes exploded records out: the groups are
 * copies, and Remove deletes records one at a time. Positions hold only until the next insertion
 * or removal, so they are looked up from the records on each call.
 */
#include "game/data/MARCollection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ZOLT::MARBLE {

MARCollection::MARCollection(std::vector<MARMarble> listMarbles)
    : _listMarbles(std::move(listMarbles)) {}

bool MARCollection::_IsNotAddGenNewMarble(MARMarbleColor color) {
  return std::find(_dicNotAddGenNewMarble.begin(), _dicNotAddGenNewMarble.end(), color) !=
         _dicNotAddGenNewMarble.end();
}

int MARCollection::FindListIndex(const MARMarble& record) const {
  const auto it = std::find(_listMarbles.begin(), _listMarbles.end(), record);
  return it == _listMarbles.end() ? -1 : static_cast<int>(it - _listMarbles.begin());
}

bool MARCollection::ColorList::Contains(MARMarbleColor color) const {
  return std::find(begin(), end(), color) != end();
}

MARCollection::ColorList MARCollection::GetMarbleColorExist() const {
  ColorList colors;
  for (const MARMarble& marble : _listMarbles) {
    const MARMarbleColor color = marble.ColorIndex();
    if (_IsNotAddGenNewMarble(color) || color < MARMarbleColor::Red ||
        color > MARMarbleColor::Violet) {
      continue;
    }
    colors.Add(color);
  }
  return colors;
}

MARCollection::Groups MARCollection::Insert(const MARMarble& insertMarble,
                                            const MARMarble& otherSide1,
                                            const MARMarble& otherSide2, MARSide side,
                                            bool insertComplete) {
  Groups groups;
  // Positions are all taken before anything goes in.
  const int i1 = FindListIndex(otherSide1);
  const int i2 = FindListIndex(otherSide2);
  if (i1 == -1 || i2 == -1 || FindListIndex(insertMarble) != -1) return groups;

  int place;
  // Neighbours at 3 and 4, in either order, give place 4: the new record takes that position and
  // the old one there moves to 5.
  if (std::abs(i1 - i2) == 1) {
    place = std::max(i1, i2);
  } else if (i1 == i2) {
    place = side == MARSide::Tail ? i1 + 1 : i1;
  } else {
    return groups;
  }
  const auto at = [this](int position) { return _listMarbles.begin() + position; };

  // This case comes before the insertComplete test, so the record goes in whatever that flag says.
  if (insertMarble.ColorIndex() == MARMarbleColor::Destroy && i1 == i2) {
    _listMarbles.insert(at(place), insertMarble);
    groups.push_back({insertMarble, otherSide1});
    // The pair now sits at i1 and i1 + 1 whichever side it joined.
    const int before = i1 - 1;
    // With the neighbour at 5 the pair fills 5 and 6, so the gap closes between 4 and 7.
    const int after = i1 + 2;
    if (before >= 0 && after < Size()) _AppendCascadeGroups(before, after, groups);
    return groups;
  }

  if (!insertComplete) _listMarbles.insert(at(place), insertMarble);

  if (insertMarble.ColorIndex() != MARMarbleColor::Boom) {
    if (!insertComplete) _AppendCascadeGroups(place, place, groups);
    return groups;
  }

  // Boom: the records around it, indexed in the list as it is now.
  const int high = std::max(i1, i2);
  const int low = std::min(i1, i2);
  Group boom;
  const auto take = [this, &boom](int position) {
    if (position >= 0 && position < Size()) boom.push_back(_listMarbles[position]);
  };
  // One neighbour at 5 takes 5, 6, 7, 8, then 4, 3, 2; neighbours at 4 and 5 take 5, 6, 7, then 4,
  // 3, 2. The group is therefore not in track order, and positions off the ends are skipped.
  if (i1 == i2) {
    for (int k = 0; k <= 3; ++k) take(high + k);
    for (int k = 1; k <= 3; ++k) take(high - k);
  } else {
    for (int k = 0; k <= 2; ++k) take(high + k);
    for (int k = 0; k <= 2; ++k) take(low - k);
  }
  groups.push_back(std::move(boom));
  return groups;
}

MARCollection::Groups MARCollection::ExplosionExtension(
    std::span<const MARMarble> realExplosionList) const {
  Groups groups;
  if (realExplosionList.empty()) return groups;
  std::vector<int> positions;
  positions.reserve(realExplosionList.size());
  for (const MARMarble& record : realExplosionList) {
    const int position = FindListIndex(record);
    if (position == -1) return groups;
    positions.push_back(position);
  }
  std::sort(positions.begin(), positions.end());
  for (std::size_t k = 1; k < positions.size(); ++k) {
    // A record given twice leaves a difference of 0 and is refused like a gap.
    if (positions[k] - positions[k - 1] != 1) return groups;
  }
  groups.emplace_back(realExplosionList.begin(), realExplosionList.end());
  const int before = positions.front() - 1;
  const int after = positions.back() + 1;
  // A run that touches an end of the track has nothing to meet across the gap, so it stands alone.
  if (before >= 0 && after < Size()) _AppendCascadeGroups(before, after, groups);
  return groups;
}

bool MARCollection::Remove(const MARMarble& record) {
  const int position = FindListIndex(record);
  if (position == -1) return false;
  _listMarbles.erase(_listMarbles.begin() + position);
  return true;
}

// With pB and pE apart, the records between them are treated as already gone. For colours A A B B
// B A and both positions at 3, the first layer takes 2 to 4, then the A records at 0, 1 and 5 meet
// and form the second.
void MARCollection::_AppendCascadeGroups(int pB, int pE, Groups& groups) const {
  const int size = Size();
  if (pB < 0 || pE < 0 || pB >= size || pE >= size) return;
  if (pB > pE) std::swap(pB, pE);
  const auto colorAt = [this](int position) { return _listMarbles[position].ColorIndex(); };

  // Each layer is only built once every earlier one has counted, since the first layer that fails
  // ends the list; `left` and `right` are the first positions outside the runs taken so far.
  const MARMarbleColor color = colorAt(pB);
  if (colorAt(pE) != color || color == MARMarbleColor::Unknown) return;
  int left = pB - 1;
  while (left >= 0 && colorAt(left) == color) --left;
  int right = pE + 1;
  while (right < size && colorAt(right) == color) ++right;
  // pB and pE count as one record when they are the same position, two otherwise; fewer than three
  // do not explode.
  const int count = (pB - 1 - left) + (pB == pE ? 1 : 2) + (right - pE - 1);
  if (count < 3) return;
  Group layer;
  layer.reserve(static_cast<std::size_t>(count));
  layer.insert(layer.end(), _listMarbles.begin() + left + 1, _listMarbles.begin() + pB + 1);
  if (pE != pB) layer.push_back(_listMarbles[pE]);
  layer.insert(layer.end(), _listMarbles.begin() + pE + 1, _listMarbles.begin() + right);
  groups.push_back(std::move(layer));

  while (left >= 0 && right < size) {
    const MARMarbleColor runColor = colorAt(left);
    if (colorAt(right) != runColor || runColor == MARMarbleColor::Unknown) return;
    int nextLeft = left - 1;
    while (nextLeft >= 0 && colorAt(nextLeft) == runColor) --nextLeft;
    int nextRight = right + 1;
    while (nextRight < size && colorAt(nextRight) == runColor) ++nextRight;
    // In the example above left goes from 1 to -1 and right from 5 to 6: 2 + 1 = 3, just enough.
    if ((left - nextLeft) + (nextRight - right) < 3) return;
    Group run(_listMarbles.begin() + nextLeft + 1, _listMarbles.begin() + left + 1);
    run.insert(run.end(), _listMarbles.begin() + right, _listMarbles.begin() + nextRight);
    groups.push_back(std::move(run));
    left = nextLeft;
    right = nextRight;
  }
}

}  // namespace ZOLT::MARBLE
