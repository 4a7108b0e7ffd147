/*
 * Translates marble colours between the two enums and into names, with every table filled from one
 * row list. The first call of a converter builds the shared tables, and later calls only search
 * them. A value missing from a table gives the Unknown colour or name instead of an error.
 */
#include "game/gameplay/UIConvert.h"

#include <unordered_map>

namespace ZOLT::MARBLE {

namespace {

// One map per lookup direction, so that each conversion is a single find by its own key type.
struct Tables {
  std::unordered_map<UIColor, MARMarbleColor> dataColor;
  std::unordered_map<MARMarbleColor, UIColor> uiColor;
  std::unordered_map<MARMarbleColor, std::string> dataName;
  std::unordered_map<UIColor, std::string> uiName;
};

const Tables& TablesInstance() {
  // Filled once, on the first call, even when several threads arrive together. Names are returned
  // by reference into these maps, so the maps must stay unchanged afterwards.
  static const Tables tables = [] {
    struct Row {
      UIColor ui;
      MARMarbleColor data;
      const char* name;
    };
    // Each colour needs one row with values unique to it: emplace keeps the first entry of a key,
    // so a repeated key would be dropped silently.
    static constexpr Row kRows[] = {
        {UIColor::RED, MARMarbleColor::Red, "Red"},
        {UIColor::ORANGE, MARMarbleColor::Orange, "Orange"},
        {UIColor::YELLOW, MARMarbleColor::Yellow, "Yellow"},
        {UIColor::GREEN, MARMarbleColor::Green, "Green"},
        {UIColor::BLUE, MARMarbleColor::Blue, "Blue"},
        {UIColor::INDIGO, MARMarbleColor::Indigo, "Indigo"},
        {UIColor::VIOLET, MARMarbleColor::Violet, "Violet"},
        {UIColor::BOOM, MARMarbleColor::Boom, "Boom"},
        {UIColor::DESTROY, MARMarbleColor::Destroy, "Destroy"},
        {UIColor::UNICOLOR, MARMarbleColor::UniColor, "UniColor"},
        {UIColor::UNKNOWN, MARMarbleColor::Unknown, "Unknown"},
    };
    Tables t;
    for (const Row& row : kRows) {
      t.dataColor.emplace(row.ui, row.data);
      t.uiColor.emplace(row.data, row.ui);
      t.dataName.emplace(row.data, row.name);
      t.uiName.emplace(row.ui, row.name);
    }
    return t;
  }();
  return tables;
}

// Static because the converters return it by reference; a local string would be gone by then.
const std::string& UnknownName() {
  static const std::string name = "Unknown";
  return name;
}

}  // namespace

// BOOM gives Boom, while a number such as 42 cast to UIColor finds no row and gives Unknown.
MARMarbleColor UIConvert::ConvertDataColor(UIColor color) {
  const auto& table = TablesInstance().dataColor;
  const auto it = table.find(color);
  return it != table.end() ? it->second : MARMarbleColor::Unknown;
}

UIColor UIConvert::ConvertColor(MARMarbleColor color) {
  const auto& table = TablesInstance().uiColor;
  const auto it = table.find(color);
  return it != table.end() ? it->second : UIColor::UNKNOWN;
}

const std::string& UIConvert::ConvertColorString(MARMarbleColor color) {
  const auto& table = TablesInstance().dataName;
  const auto it = table.find(color);
  return it != table.end() ? it->second : UnknownName();
}

const std::string& UIConvert::ConvertColorString(UIColor color) {
  const auto& table = TablesInstance().uiName;
  const auto it = table.find(color);
  return it != table.end() ? it->second : UnknownName();
}

}  // namespace ZOLT::MARBLE
